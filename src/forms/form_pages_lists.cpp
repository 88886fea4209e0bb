// The identification and characters of the declaration (page 1), the
// administrators, participations and shareholders (page 2) and the
// attribution to the members of a transparent entity (page 24) as form
// pages.  Texts are shown as stored (numbers of a list as the list stores
// them), marks as "X"; pages 2 and 24 are drawn
// once per sheet, as the filing file writes them, with "Hoja n de m" on
// their titles when there is more than one.
#include <string>
#include <utility>
#include <vector>

#include "forms/form_pages.h"
#include "model/adjustments.h"
#include "model/form_boxes.h"
#include "model/settlement.h"
#include "output/field_writer.h"
#include "output/page_lists.h"
#include "platform/fixed_text.h"
#include "platform/text_forms.h"
#include "shell/print_session.h"

namespace talvera {

using namespace form;

namespace {

// A text as the page shows it: trailing blanks dropped, nothing when blank.
TextFigure Shown(TextFigure t) {
  return [t = std::move(t)](const CompanySnapshot& s) { return std::string(TrimRight(t(s))); };
}

FormLine Text(int column, TextFigure t) { return TextLine(column, Shown(std::move(t))); }
FormLine TextNext(int column, TextFigure t) { return TextBeside(column, Shown(std::move(t))); }

// "X" when the condition holds, nothing otherwise.
TextFigure Cross(std::function<bool(const CompanySnapshot&)> holds) {
  return [holds = std::move(holds)](const CompanySnapshot& s) { return holds(s) ? "X" : ""; };
}

// A number shown through a mask when it is not 0.
TextFigure Masked(Figure f, std::string_view mask) {
  return [f = std::move(f), mask](const CompanySnapshot& s) {
    const double v = f.Evaluate(s);
    return v == 0 ? std::string() : Transform(v, mask);
  };
}

// A date field of the company row as DTOC shows it; nothing when blank.
TextFigure CompanyDateText(std::string field) {
  return [field = std::move(field)](const CompanySnapshot& s) {
    const Date d = s.DateField(field);
    return d.blank() ? std::string() : Dtoc(d);
  };
}

// A title line: "Hoja n de m" at 66 when the page has more than one sheet.
FormLine SheetTitle(int sheet, int sheets) {
  return TextLine(66, [sheet, sheets](const CompanySnapshot&) {
    return sheets > 1 ? "Hoja " + std::to_string(sheet) + " de " + std::to_string(sheets) : std::string();
  });
}

// ---- Page 1 -------------------------------------------------------------------

// A row of two characters of the declaration, by the positions of filing
// page 1 that hold their marks: the left caption (characters 1-37) with
// its "X" at 38, the right one (39-73) with its "X" at 74.
std::vector<FormLine> Marks(int left, TextFigure right) {
  FormLine first = TextLine(38, Cross(MarkAt(left)));
  first.from = 1;
  first.length = 37;
  FormLine second = TextBeside(74, Shown(std::move(right)));
  second.from = 39;
  second.length = 35;
  return {first, second};
}
std::vector<FormLine> Marks(int left, int right) { return Marks(left, Cross(MarkAt(right))); }

// A signer of "I4": N.I.F. at 3, name at 14 and, for the return signers,
// the date of appointment at 50 and the notary at 59.
std::vector<FormLine> Signer(std::function<PersonRows(const CompanySnapshot&)> person, bool office) {
  std::vector<FormLine> out = {
      Text(3, [person](const CompanySnapshot& s) { return person(s).nif; }),
      TextNext(14, [person](const CompanySnapshot& s) { return person(s).name; }),
  };
  if (office) {
    out.push_back(TextNext(50, [person](const CompanySnapshot& s) { return person(s).office_data.appointed; }));
    out.push_back(TextNext(59, [person](const CompanySnapshot& s) { return person(s).office_data.notary; }));
  }
  return out;
}

std::vector<FormLine> ReturnSignerLine(int n) {
  return Signer([n](const CompanySnapshot& s) { return ReturnSigner(s, n); }, true);
}

}  // namespace

FormPage IdentificationLines() {
  constexpr int kIdentification = 34, kStaff = 64;
  const auto company = [](std::string field) { return Text(kIdentification, filing::CompanyText(field)); };
  return Lines({
      // identification, accrual, the kind of declaration, the staff
      Caption(), company("NIF"), company("NOMBRE"), Caption(), Caption(),
      Text(kIdentification, CompanyDateText("PERINI")), Text(kIdentification, CompanyDateText("PERFIN")),
      company("PERIODO"),
      Text(kIdentification, [](const CompanySnapshot& s) { return s.Text("CNAE").substr(0, 2); }),
      company("TELEFONO"), Caption(), Text(kIdentification, DeclarationType), Caption(), Caption(),
      Text(kIdentification, PreviousReceipt), Caption(),
      Text(kStaff, [](const CompanySnapshot& s) { return StaffText(s, true); }),
      Text(kStaff, [](const CompanySnapshot& s) { return StaffText(s, false); }), Break(),
      // the characters of the declaration
      Caption(), Marks(148, 149), Marks(150, 151), Marks(152, 185), Marks(159, 153), Marks(154, 155),
      Marks(171, 156), Marks(157, 158), Marks(173, 194), Marks(170, ReducedRateMark), Marks(191, 169),
      Marks(177, 193), Marks(163, 164), Marks(178, 179), Marks(175, 190), Marks(195, 196),
      Marks(180, 166), Marks(192, 254), Break(),
      // the signers
      Caption(), Caption(), Caption(), Signer(CertificateSigner, false), Caption(), Caption(),
      ReturnSignerLine(1), ReturnSignerLine(2), ReturnSignerLine(3), Break(),
  });
}

// ---- Page 2 -------------------------------------------------------------------

FormPage PersonsLines(int sheet, int sheets) {
  std::vector<FormLine> administrators;
  for (int slot = 1; slot <= kAdministratorSlots; ++slot) {
    const auto a = [sheet, slot](const CompanySnapshot& s) { return AdministratorIn(s, sheet, slot); };
    for (FormLine& l : std::vector<FormLine>{
             Text(2, [a](const CompanySnapshot& s) { return a(s).person.nif; }),
             TextNext(13, [a](const CompanySnapshot& s) { return a(s).person.name; }),
             TextNext(49, [a](const CompanySnapshot& s) { return a(s).person.kind; }),
             TextNext(52, Cross([a](const CompanySnapshot& s) { return a(s).representative; })),
             TextNext(55, [a](const CompanySnapshot& s) { return a(s).person.office_data.address; }),
             TextNext(72, [a](const CompanySnapshot& s) { return a(s).person.office_data.province; })}) {
      administrators.push_back(std::move(l));
    }
  }
  std::vector<FormLine> participations;
  for (int slot = 1; slot <= kParticipationSlots; ++slot) {
    const auto p = [sheet, slot](const CompanySnapshot& s) { return ParticipationIn(s, sheet, slot); };
    for (FormLine& l : std::vector<FormLine>{
             Text(2, [p](const CompanySnapshot& s) { return p(s).nif; }),
             TextNext(13, [p](const CompanySnapshot& s) { return p(s).name; }),
             TextNext(50, [p](const CompanySnapshot& s) { return p(s).province; }),
             Beside(58, ParticipationAmount(sheet, slot)),
             TextNext(72, [p](const CompanySnapshot& s) {
               return ListNumberText(p(s).percentage, p1::kPercentage, 2);
             })}) {
      participations.push_back(std::move(l));
    }
  }
  std::vector<FormLine> shareholders;
  for (int slot = 1; slot <= kShareholderSlots; ++slot) {
    const auto h = [sheet, slot](const CompanySnapshot& s) { return ShareholderIn(s, sheet, slot); };
    for (FormLine& l : std::vector<FormLine>{
             Text(2, [h](const CompanySnapshot& s) { return h(s).nif; }),
             TextNext(13, Cross([h](const CompanySnapshot& s) { return h(s).representative == "X"; })),
             TextNext(15, [h](const CompanySnapshot& s) { return h(s).kind; }),
             TextNext(19, [h](const CompanySnapshot& s) { return h(s).name; }),
             TextNext(50, [h](const CompanySnapshot& s) { return h(s).province; }),
             Beside(58, ShareholderAmount(sheet, slot)),
             TextNext(72, [h](const CompanySnapshot& s) {
               return ListNumberText(h(s).percentage, p2::kPercentage, 2);
             })}) {
      shareholders.push_back(std::move(l));
    }
  }
  const auto list_percentage = [](int which) {
    return Text(72, [which](const CompanySnapshot& s) {
      return ListNumberText(ShareholdersPercentage(s, which), p2::kRestOfPersons, 2);
    });
  };
  return Lines({
      SheetTitle(sheet, sheets), Caption(), Caption(), administrators, Caption(), Caption(), Caption(),
      participations, Line(58, ParticipationsTotal()), Break(),
      SheetTitle(sheet, sheets), Caption(), shareholders, list_percentage(1), list_percentage(2), Caption(),
      Break(),
  });
}

// ---- Page 24 ------------------------------------------------------------------

FormPage MembersLines(int sheet, int sheets) {
  constexpr int kImputed = 53, kEntity = 66, kPercentage = 70;
  std::vector<FormLine> imputed = {Caption()};
  for (int line = 5; line <= 8; ++line) {
    imputed.push_back(Line(kImputed, box::ImputedAmount(line)));
    imputed.push_back(TextBeside(kPercentage, Masked(box::ImputedPercentage(line), "999.99")));
  }
  std::vector<FormLine> members = {SheetTitle(sheet, sheets), Caption()};
  for (int slot = 1; slot <= kMemberSlots; ++slot) {
    const auto m = [sheet, slot](const CompanySnapshot& s) { return MemberIn(s, sheet, slot); };
    for (FormLine& l : std::vector<FormLine>{
             Text(2, [m](const CompanySnapshot& s) { return m(s).nif; }),
             TextNext(13, Cross([m](const CompanySnapshot& s) { return m(s).representative == "X"; })),
             TextNext(17, [m](const CompanySnapshot& s) { return m(s).kind; }),
             TextNext(21, [m](const CompanySnapshot& s) { return m(s).residence; }),
             TextNext(24, [m](const CompanySnapshot& s) { return m(s).name; }),
             TextNext(54, [m](const CompanySnapshot& s) { return m(s).province; }),
             Beside(57, MemberShare(sheet, slot)),
             TextBeside(kPercentage, [m](const CompanySnapshot& s) {
               const double p = m(s).percentage;
               return p == 0 ? std::string() : Transform(p, "999.9999");
             })}) {
      members.push_back(std::move(l));
    }
  }
  // The members not identified, after the last sheet's members.
  const bool last = sheet == sheets;
  const auto listed = [last](const CompanySnapshot& s) { return last && s.Present("T1"); };
  const std::vector<FormLine> unidentified = {
      Line(57, SnapshotFigure([listed](const CompanySnapshot& s) {
             return listed(s) ? UnidentifiedShare().Evaluate(s) : 0.0;
           })),
      TextBeside(kPercentage, [listed](const CompanySnapshot& s) {
        return listed(s) ? Transform(UnidentifiedPercentage(s), "999.9999") : std::string();
      }),
  };
  const auto members_base = [](int value) {
    return Line(kEntity, box::WhenRegime('3', box::Settlement("L1", value)));
  };
  return Lines({
      // the entity
      SheetTitle(sheet, sheets), TextLine(kPercentage, Masked(ResidentMembersPercentage(), "999.9999")),
      Line(kEntity, box::EntityResult()), Line(kEntity, box::EntityCapitalisationLeft()),
      Line(kEntity, box::EntityBaseBeforeLevelling()), Line(kEntity, a6::Value(a6::kBase)),
      Line(kEntity, box::EntityDeclaredResult()), Line(kEntity, box::EntityDeclaredBase()), Break(),
      // what it imputes to its members
      imputed, Line(kImputed, box::ImputedReductions()), Line(kImputed, box::ImputedIncentives()),
      Line(kEntity, box::EntityWithholdings()), Break(),
      // the members of the sheet
      members, Break(),
      // the members not identified, the bases attributed
      unidentified, Caption(), Caption(), members_base(l1::kResidentMembersBase),
      members_base(l1::kNonResidentMembersBase), members_base(l1::kUnidentifiedMembersBase), Break(),
  });
}

bool VISSO1(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, " 1");
  return DrawFormLines(ps, IdentificationLines(), s);
}

bool VISSO2(PrintSession& ps, const CompanySnapshot& s) {
  const int sheets = Page2Sheets(s);
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    PositionBeforeBlock(ps, " 2");
    if (!DrawFormLines(ps, PersonsLines(sheet, sheets), s)) return false;
  }
  return true;
}

bool VISSO24(PrintSession& ps, const CompanySnapshot& s) {
  const int sheets = Page24Sheets(s);
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    PositionBeforeBlock(ps, "24");
    if (!DrawFormLines(ps, MembersLines(sheet, sheets), s)) return false;
  }
  return true;
}

}  // namespace talvera
