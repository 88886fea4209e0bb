#include "forms/form_lines.h"

#include <string>
#include <utility>

#include "shell/print_session.h"

namespace talvera {

bool DrawFormLines(PrintSession& ps, const FormPage& page, const CompanySnapshot& s) {
  for (size_t i = 0; i < page.size(); ++i) {
    const FormLine& line = page[i];
    if (line.kind == FormLine::Kind::kPassOver) {
      if (line.shown(s)) continue;
      SkipTexts(ps, line.pass_records);
      if (ps.printing()) ps.MLIN += line.pass_rows;
      i += static_cast<size_t>(line.pass_lines);
      continue;
    }
    if (line.kind == FormLine::Kind::kBreak) {
      if (F_CORTAR(ps)) return false;
      continue;
    }
    LineValue value;
    if (line.value == FormLine::Value::kFigure) value = LineValue(line.figure.Evaluate(s));
    if (line.value == FormLine::Value::kText) value = LineValue(line.text(s));
    if (line.value == FormLine::Value::kFigureOrZero) {
      const double v = line.figure.Evaluate(s);
      value = v == 0 ? LineValue(form::kZeroAmountText) : LineValue(v);
    }
    if (line.length > 0) {
      F_VISSO(ps, line.skip, line.advance, line.column, value, line.from, line.length);
    } else {
      F_VISSO(ps, line.skip, line.advance, line.column, value);
    }
  }
  return true;
}

namespace form {

FormLine Caption(int skip, int advance) {
  FormLine l;
  l.skip = skip;
  l.advance = advance;
  return l;
}

FormLine Line(int column, Figure f, int skip, int advance) {
  FormLine l = Caption(skip, advance);
  l.column = column;
  l.value = FormLine::Value::kFigure;
  l.figure = std::move(f);
  return l;
}

FormLine TextLine(int column, TextFigure t, int skip, int advance) {
  FormLine l = Caption(skip, advance);
  l.column = column;
  l.value = FormLine::Value::kText;
  l.text = std::move(t);
  return l;
}

FormLine ZeroShownLine(int column, Figure f, int skip, int advance) {
  FormLine l = Line(column, std::move(f), skip, advance);
  l.value = FormLine::Value::kFigureOrZero;
  return l;
}

FormLine Beside(int column, Figure f) { return Line(column, std::move(f), 0, 0); }
FormLine TextBeside(int column, TextFigure t) { return TextLine(column, std::move(t), 0, 0); }

FormLine Break() {
  FormLine l;
  l.kind = FormLine::Kind::kBreak;
  return l;
}

std::vector<FormLine> Section(std::function<bool(const CompanySnapshot&)> shown,
                              std::initializer_list<LineRun> runs, bool rows_when_printing) {
  const FormPage lines = Lines(runs);
  FormLine marker;
  marker.kind = FormLine::Kind::kPassOver;
  marker.shown = std::move(shown);
  marker.pass_lines = static_cast<int>(lines.size());
  marker.pass_records = CaptionRecords(lines);
  for (const FormLine& l : lines) {
    if (l.kind == FormLine::Kind::kLine && rows_when_printing) marker.pass_rows += l.advance;
  }
  std::vector<FormLine> out = {marker};
  out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

int CaptionRecords(const std::vector<FormLine>& lines) {
  int records = 0;
  for (const FormLine& l : lines) {
    if (l.kind == FormLine::Kind::kLine) records += l.skip;
  }
  return records;
}

FormPage Lines(std::initializer_list<LineRun> runs) {
  FormPage page;
  for (const LineRun& run : runs) page.insert(page.end(), run.lines.begin(), run.lines.end());
  return page;
}

}  // namespace form
}  // namespace talvera
