/*
 * Checks that OutputChannel turns row and column positions into the bytes of a print file or of a
 * print job on a port, and sends screen writes to a screen sink instead. FakePort checks the Open,
 * Write, Close order and keeps each closed job as one string, while FakeScreen records each Put.
 * PrintToFile wraps a sequence of calls between selecting a print file and selecting an empty
 * name, then returns what reached the file. The tests cover position bytes, value formatting,
 * position tracking, truncation, file errors, job grouping, write counts, kept port failures and
 * device names.
 */
#include "output/output_channel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace talvera {
namespace {

using namespace std::string_literals;
using testing::TempDir;

// A printer port that keeps every job it was given.
class FakePort : public PrinterPort {
 public:
  // Returned by Ready, so a test can flip it and watch PrinterReady follow.
  bool ready = true;
  // Open fails before marking the job open; the later job count shows that no Close follows a
  // failed Open.
  bool fail_open = false;
  // Write still counts the attempt but drops the bytes.
  bool fail_write = false;
  std::vector<std::string> jobs;  // sent jobs
  // Bytes of the open job, moved into jobs by Close.
  std::string current;
  bool open = false;
  // Counts every Write call, failed ones too, so a test can bound how many calls large output
  // takes.
  int writes = 0;

  bool Ready() override { return ready; }
  // Clearing current makes each job start empty even after an earlier one.
  Status Open() override {
    if (fail_open) return Status::IOError("LPT1", "spooler missing");
    EXPECT_FALSE(open) << "job opened twice";
    open = true;
    current.clear();
    return Status::Ok();
  }
  Status Write(std::string_view bytes) override {
    EXPECT_TRUE(open) << "write outside a job";
    ++writes;
    if (fail_write) return Status::IOError("LPT1", "spooler full");
    current.append(bytes);
    return Status::Ok();
  }
  // Pushes current even when a Write failed, so an ended job always shows up in jobs.
  Status Close() override {
    EXPECT_TRUE(open) << "close outside a job";
    open = false;
    jobs.push_back(current);
    return Status::Ok();
  }
};

// A screen that records what was put where.
class FakeScreen : public ScreenSink {
 public:
  // The defaulted == lets whole vectors of calls be compared.
  struct Call {
    int row, col;
    std::string text;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  // The text is copied because the view need not outlive the call.
  void Put(int row, int col, std::string_view cp850) override {
    calls.push_back({row, col, std::string(cp850)});
  }
};

// Runs `steps` on a print file and returns the bytes of the closed file.
std::string PrintToFile(const std::function<void(OutputChannel&)>& steps) {
  TempDir dir;
  FakePort port;
  OutputChannel out(nullptr, &port);
  EXPECT_TRUE(out.SelectPrintFile(dir.File("VISSOCIE.TXT")).ok());
  out.SetDevice(OutputChannel::Device::kPrinter);
  steps(out);
  // An empty name ends the file, so the read below sees all of it.
  EXPECT_TRUE(out.SelectPrintFile("").ok());
  EXPECT_TRUE(port.jobs.empty());
  return dir.Read("VISSOCIE.TXT");
}

struct PositionCase {
  const char* what;
  std::function<void(OutputChannel&)> steps;
  // The exact expected content of the file, with no trailing line end.
  std::string bytes;
};

TEST(OutputChannel, ShouldTurnPositionsIntoBytes) {
  const std::string crlf = "\r\n";
  const PositionCase cases[] = {
      {"first value at 0,0 starts the file", [](OutputChannel& o) { o.Say(0, 0, "ABC"); }, "ABC"},
      {"first value further in", [](OutputChannel& o) { o.Say(2, 3, "X"); }, crlf + crlf + "   X"},
      {"next row: CR LF then spaces",
       [](OutputChannel& o) {
         o.Say(0, 0, "A");
         // One CR LF moves to row 1 at column 0, then two spaces reach column 2.
         o.Say(1, 2, "B");
       },
       "A\r\n  B"},
      {"rows skipped: one CR LF each",
       [](OutputChannel& o) {
         o.Say(0, 0, "A");
         // From row 0 to row 3 gives three CR LF, one per row.
         o.Say(3, 0, "B");
       },
       "A\r\n\r\n\r\nB"},
      {"same row, further column: spaces only",
       [](OutputChannel& o) {
         o.Say(0, 0, "AB");
         o.Say(0, 5, "C");
       },
       "AB   C"},
      {"same row, same column: nothing",
       [](OutputChannel& o) {
         o.Say(0, 0, "AB");
         // After "AB" the column is already 2, so nothing is inserted.
         o.Say(0, 2, "C");
       },
       "ABC"},
      {"same row, smaller column: a single CR, then spaces, never LF",
       [](OutputChannel& o) {
         o.Say(2, 0, "ABCDEF");
         // Column 3 is left of column 6, so a CR returns to column 0 and three spaces follow,
         // overprinting the same line.
         o.Say(2, 3, "X");
       },
       crlf + crlf + "ABCDEF\r   X"},
      {"same row, column 0 after text: CR alone",
       [](OutputChannel& o) {
         o.Say(0, 10, "X");
         o.Say(0, 0, "Y");
       },
       "          X\rY"},
      {"row 0 after row 5: FF CR, then the spaces of the column",
       [](OutputChannel& o) {
         o.Say(5, 0, "A");
         // A smaller row starts a new page with FF CR, then four spaces reach column 4.
         o.Say(0, 4, "B");
       },
       crlf + crlf + crlf + crlf + crlf + "A\f\r    B"},
      {"earlier row: new page, then down to the row",
       [](OutputChannel& o) {
         o.Say(5, 0, "A");
         // After FF CR at row 0, two CR LF go down to row 2 and one space to column 1.
         o.Say(2, 1, "B");
       },
       crlf + crlf + crlf + crlf + crlf + "A\f\r\r\n\r\n B"},
      {"no CR LF after the last line",
       [](OutputChannel& o) {
         o.Say(0, 0, "A");
         o.Say(1, 0, "B");
       },
       "A\r\nB"},
      {"negative positions count as 0", [](OutputChannel& o) { o.Say(-1, -5, "A"); }, "A"},
      {"new-line-then-write",
       [](OutputChannel& o) {
         // QOut puts CR LF before its values, even at the start of the file, and joins them with
         // one space.
         o.QOut({"A"});
         o.QOut({"B", "C"});
       },
       "\r\nA\r\nB C"},
      {"new line alone",
       [](OutputChannel& o) {
         o.Say(0, 3, "A");
         // With no values QOut writes only CR LF, leaving position 1,0, so column 1 needs one
         // space.
         o.QOut();
         o.Say(1, 1, "B");
       },
       "   A\r\n B"},
      {"write-without-new-line separates values by one space",
       [](OutputChannel& o) {
         o.Say(0, 2, "A");
         // Each QQOut call joins only its own values with a space, so "D" follows "C" directly.
         o.QQOut({"B", "C"});
         o.QQOut({"D"});
       },
       "  AB CD"},
      {"page eject",
       [](OutputChannel& o) {
         o.Say(3, 2, "A");
         // Eject writes FF CR and resets to 0,0, so only one space is needed before B.
         o.Eject();
         o.Say(0, 1, "B");
       },
       crlf + crlf + crlf + "  A\f\r B"},
      {"SETPRC moves the position without writing",
       [](OutputChannel& o) {
         // The row is already 5, so the file starts with two spaces and no CR LF.
         o.SetPrc(5, 0);
         o.Say(5, 2, "X");
         o.Say(6, 0, "Y");
       },
       "  X\r\nY"},
      {"SETPRC back to 0,0 after some rows",
       [](OutputChannel& o) {
         o.Say(3, 0, "A");
         // SetPrc writes no FF, so row 1 then needs just one CR LF.
         o.SetPrc(0, 0);
         o.Say(1, 0, "B");
       },
       crlf + crlf + crlf + "A\r\nB"},
      {"control bytes count as columns",
       [](OutputChannel& o) {
         // The three bytes take three columns, so column 5 needs two spaces.
         o.QQOut(
             {"\x1B"
              "C"
              "\x42"s});
         o.Say(0, 5, "X");
       },
       "\x1B"
       "CB  X"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintToFile(c.steps), c.bytes) << c.what;
  }
}

TEST(OutputChannel, ShouldWriteValuesInTheirTextForms) {
  const std::string bytes = PrintToFile([](OutputChannel& o) {
    // The mask is 13 characters wide and the number is right aligned in it.
    o.Say(0, 0, OutValue::Masked(1234.5, "99,999,999.99"));
    o.Say(1, 0, OutValue::Masked(-1234.5, "99,999,999.99"));
    // A value with more digits than the mask fills it with asterisks, keeping the point.
    o.Say(2, 0, OutValue::Masked(123456789, "99,999,999.99"));
    // An unmasked number prints 13 wide with two decimals; the integer below does too.
    o.Say(3, 0, 10.0 / 3);
    o.Say(4, 0, 7);
    o.Say(5, 0, Date::FromYmd(2016, 12, 31));
    // An empty date keeps only the separators.
    o.Say(6, 0, Date{});
    o.Say(7, 0, OutValue::Logical(true));
    o.Say(8, 0, OutValue::MaskedText("mu\xA4oz", "@!"));  // "muñoz"
    // Four "!" pad "b1" to four characters, and the trailing spaces stay in the file.
    o.Say(9, 0, OutValue::MaskedText("b1", "!!!!"));
  });
  EXPECT_EQ(bytes,
            "     1,234.50\r\n"
            "    -1,234.50\r\n"
            "**********.**\r\n"
            "         3.33\r\n"
            "         7.00\r\n"
            "31-12-16\r\n"
            "  -  -  \r\n"
            "T\r\n"
            "MU\xA5OZ\r\n"
            "B1  ");
}

TEST(OutputChannel, ShouldTrackThePrintPosition) {
  TempDir dir;
  // Neither screen nor port is needed when output goes to a file.
  OutputChannel out(nullptr, nullptr);
  ASSERT_TRUE(out.SelectPrintFile(dir.File("A.TXT")).ok());
  ASSERT_TRUE(out.SetDevice("PRINTER").ok());
  EXPECT_EQ(out.PRow(), 0);
  EXPECT_EQ(out.PCol(), 0);
  out.Say(4, 10, "HOLA");
  EXPECT_EQ(out.PRow(), 4);
  // Four characters written from column 10 leave the column at 14.
  EXPECT_EQ(out.PCol(), 14);
  out.QQOut({"A", "B"});
  // "A B" is three columns, so 14 becomes 17.
  EXPECT_EQ(out.PCol(), 17);
  out.QOut({"X"});
  EXPECT_EQ(out.PRow(), 5);
  // QOut moves to the next row at column 0, then "X" moves it to 1.
  EXPECT_EQ(out.PCol(), 1);
  out.Eject();
  EXPECT_EQ(out.PRow(), 0);
  EXPECT_EQ(out.PCol(), 0);
  out.SetPrc(7, 3);
  EXPECT_EQ(out.PRow(), 7);
  EXPECT_EQ(out.PCol(), 3);
  // Selecting a destination starts again at 0, 0.
  ASSERT_TRUE(out.SelectPrintFile(dir.File("B.TXT")).ok());
  EXPECT_EQ(out.PRow(), 0);
  EXPECT_EQ(out.PCol(), 0);
}

TEST(OutputChannel, ShouldTruncateAFileSelectedAgain) {
  TempDir dir;
  // The old text is longer than the new, so anything short of truncation would leave its tail.
  dir.Write("LISSOCIE.TXT", "an old listing that is longer");
  OutputChannel out(nullptr, nullptr);
  out.SetDevice(OutputChannel::Device::kPrinter);
  ASSERT_TRUE(out.SelectPrintFile(dir.File("LISSOCIE.TXT")).ok());
  EXPECT_EQ(dir.Read("LISSOCIE.TXT"), "");  // truncated at once, not appended
  out.Say(0, 0, "FIRST RUN, LONG");
  // Selecting the same file again ends the first run and truncates once more.
  ASSERT_TRUE(out.SelectPrintFile(dir.File("LISSOCIE.TXT")).ok());
  out.Say(0, 0, "SECOND");
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(dir.Read("LISSOCIE.TXT"), "SECOND");
}

TEST(OutputChannel, ShouldCompleteTheFileWhenClosedOrDestroyed) {
  TempDir dir;
  const std::string big(200000, 'x');
  {
    OutputChannel out(nullptr, nullptr);
    ASSERT_TRUE(out.SelectPrintFile(dir.File("BIG.TXT")).ok());
    out.SetDevice(OutputChannel::Device::kPrinter);
    // Nothing ends the file explicitly; the destructor at the end of this scope must write all of
    // it.
    out.Say(0, 0, big);
    out.Say(1, 0, "END");
  }
  EXPECT_EQ(dir.Read("BIG.TXT"), big + "\r\nEND");
}

TEST(OutputChannel, ShouldReportAFileThatCannotBeCreated) {
  TempDir dir;
  FakePort port;
  OutputChannel out(nullptr, &port);
  out.SetDevice(OutputChannel::Device::kPrinter);
  // The folders on this path are absent, so creation fails with NotFound and the path as context.
  const std::string missing = dir.File("AEAT/200/20016007.SOC");
  Status s = out.SelectPrintFile(missing);
  EXPECT_TRUE(s.IsNotFound()) << s.ToString();
  EXPECT_EQ(s.context(), missing);
  EXPECT_EQ(out.destination(), OutputChannel::Destination::kNone);
  // The position still moves to row 3, but the failed file does not fall back to the port.
  out.Say(3, 0, "lost");  // going on without the file: written nowhere
  EXPECT_EQ(out.PRow(), 3);
  EXPECT_TRUE(out.SelectPrintFile("").ok());
  EXPECT_TRUE(port.jobs.empty());
  EXPECT_FALSE(port.open);

  // A folder gives IOError rather than NotFound.
  s = out.SelectPrintFile(dir.path());  // a folder is no file either
  EXPECT_TRUE(s.IsIOError()) << s.ToString();
  EXPECT_EQ(s.context(), dir.path());
  EXPECT_TRUE(out.Close().ok());
  // Neither attempt leaves a file behind.
  EXPECT_EQ(dir.List(), std::vector<std::string>{});
}

TEST(OutputChannel, ShouldPrintToThePortAsOneJob) {
  FakePort port;
  OutputChannel out(nullptr, &port);
  EXPECT_TRUE(out.PrinterReady());
  port.ready = false;
  EXPECT_FALSE(out.PrinterReady());

  out.SetDevice(OutputChannel::Device::kPrinter);
  // A job is opened only by the first printed output.
  EXPECT_FALSE(port.open);  // nothing printed yet: no job
  out.Say(0, 0, "A");
  EXPECT_TRUE(port.open);
  // Switching to the screen leaves the port job open.
  out.SetDevice(OutputChannel::Device::kScreen);  // a message on screen in between
  out.Say(23, 4, "IMPRIMIENDO");
  out.SetDevice(OutputChannel::Device::kPrinter);
  out.Say(1, 0, "B");
  out.Eject();
  ASSERT_TRUE(out.SelectPrintFile("").ok());
  ASSERT_EQ(port.jobs.size(), 1u);
  // The screen message stays out of the job, which ends with the FF CR of the eject.
  EXPECT_EQ(port.jobs[0], "A\r\nB\f\r");
  EXPECT_EQ(out.PRow(), 0);

  // After the job was ended, new printer output opens a second job.
  out.Say(0, 0, "C");
  ASSERT_TRUE(out.Close().ok());
  // Close also returns the device to the screen.
  EXPECT_EQ(out.device(), OutputChannel::Device::kScreen);
  ASSERT_EQ(port.jobs.size(), 2u);
  EXPECT_EQ(port.jobs[1], "C");
}

TEST(OutputChannel, ShouldHandLargeOutputOverInFewWrites) {
  FakePort port;
  OutputChannel out(nullptr, &port);
  out.SetDevice(OutputChannel::Device::kPrinter);
  for (int row = 0; row < 5000; ++row) out.Say(row, 5, std::string(60, 'z'));
  ASSERT_TRUE(out.Close().ok());
  ASSERT_EQ(port.jobs.size(), 1u);
  // Each row is five spaces plus 60 bytes, 65 in all, with 4999 CR LF between the 5000 rows.
  EXPECT_EQ(port.jobs[0].size(), 5000u * 65 + 4999 * 2);
  // The channel gathers output, so 334998 bytes arrive in at most six writes.
  EXPECT_LE(port.writes, 6);
}

TEST(OutputChannel, ShouldKeepTheFirstPortFailureUntilTheJobEnds) {
  FakePort port;
  port.fail_open = true;
  OutputChannel out(nullptr, &port);
  out.SetDevice(OutputChannel::Device::kPrinter);
  out.Say(0, 0, "A");
  // The failed Open is kept with its context instead of being lost on later output.
  EXPECT_FALSE(out.status().ok());
  EXPECT_EQ(out.status().context(), "LPT1");
  // Close returns the kept failure and clears it.
  const Status s = out.Close();
  EXPECT_TRUE(s.IsIOError());
  EXPECT_TRUE(out.status().ok());  // the next job starts clean

  port.fail_open = false;
  port.fail_write = true;
  out.SetDevice(OutputChannel::Device::kPrinter);
  out.Say(0, 0, "B");
  EXPECT_FALSE(out.Close().ok());
  // After a failed write the job is still closed on the port; the failed Open earlier produced no
  // job.
  EXPECT_EQ(port.jobs.size(), 1u);  // the job is still ended

  // With no port at all, printing records a failure with the same context and the printer reads as
  // not ready.
  OutputChannel no_port(nullptr, nullptr);
  no_port.SetDevice(OutputChannel::Device::kPrinter);
  no_port.Say(0, 0, "A");
  EXPECT_EQ(no_port.status().context(), "LPT1");
  EXPECT_FALSE(no_port.PrinterReady());
}

TEST(OutputChannel, ShouldSendScreenWritesToTheScreen) {
  FakeScreen screen;
  FakePort port;
  OutputChannel out(&screen, &port);
  out.Say(1, 17, OutValue::Masked(7, "999"));
  // Write continues after the three characters, at column 20.
  out.Write("X");
  // On the screen QOut moves to column 0 of the next row; "next line" takes nine columns, so QQOut
  // puts "more" at column 9.
  out.QOut({"next", "line"});
  out.QQOut({"more"});
  // Eject records no screen call.
  out.Eject();
  const std::vector<FakeScreen::Call> expected = {
      {1, 17, "  7"}, {1, 20, "X"}, {2, 0, "next line"}, {2, 9, "more"}};
  EXPECT_EQ(screen.calls, expected);
  EXPECT_EQ(out.PRow(), 0);  // the print position is not the screen's
  EXPECT_EQ(out.PCol(), 0);
  EXPECT_TRUE(port.jobs.empty());
  EXPECT_FALSE(port.open);
}

TEST(OutputChannel, ShouldNameTheDevices) {
  OutputChannel out(nullptr, nullptr);
  EXPECT_TRUE(out.SetDevice("printer").ok());
  EXPECT_EQ(out.device(), OutputChannel::Device::kPrinter);
  EXPECT_TRUE(out.SetDevice("SCREEN").ok());
  EXPECT_EQ(out.device(), OutputChannel::Device::kScreen);
  // An unknown name is rejected and the device stays as it was; the names above are matched
  // regardless of case.
  EXPECT_TRUE(out.SetDevice("LPT2").IsInvalidArgument());
  EXPECT_EQ(out.device(), OutputChannel::Device::kScreen);
}

}  // namespace
}  // namespace talvera
