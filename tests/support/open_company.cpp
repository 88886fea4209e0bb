#include "support/open_company.h"

#include "support/company_rows.h"

namespace talvera::testing {

void OpenCompany(Workstation& ws, int number, std::string_view name,
                 const std::map<std::string, std::string>& fields) {
  AddCompany(ws.ctx(), number, name, fields);
  ws.ctx().g.MNUMERO = number;
}

OpenCompanyTest::OpenCompanyTest(int number, std::string_view name,
                                 const std::map<std::string, std::string>& fields)
    : company_(number), ws_(inst_) {
  OpenCompany(ws_, number, name, fields);
}

std::string OpenCompanyTest::Field(std::string_view name) const {
  return CompanyField(inst_, company_, name);
}

std::string OpenCompanyTest::State() const {
  return Field("ESTADO") + "|" + Field("CUENTA") + "|" + Field("MEMORIA");
}

std::string AcceptPages(int n) { return n == 0 ? "" : "{Enter*" + std::to_string(n) + "}"; }

void MarkCells(Workstation& ws, const std::vector<int>& rows, const std::vector<int>& cols) {
  ws.keys().Call([&ws, rows, cols] {
    for (int row : rows) {
      for (int col : cols) ws.ctx().con.Say(row, col, kMarker);
    }
  });
}

void CollectAmountsOfPages(Workstation& ws, int pages, RowRange rows, const std::vector<int>& cols,
                           std::vector<std::string>* shown) {
  for (int page = 1; page <= pages; ++page) {
    ws.keys().Call([&ws, rows, cols, shown] {
      for (int row = rows.first; row <= rows.last; ++row) {
        for (int col : cols) {
          const std::string cell = ws.Text(row, col, 13);
          if (cell[10] == '.') shown->push_back(cell);  // an amount, not a caption
        }
      }
    });
    ws.Type("{Enter}");
  }
}

}  // namespace talvera::testing
