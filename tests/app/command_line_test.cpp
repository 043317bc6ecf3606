// The command lines and their help: options read through one table, and help that names
// exactly what each command takes and every environment variable the program reads.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/app_options.hpp"
#include "app/commands.hpp"
#include "app/events_command.hpp"
#include "app/icons_command.hpp"
#include "app/record_audio_command.hpp"
#include "app/screenshot_command.hpp"
#include "app/simulate_command.hpp"
#include "tests/support/test_assets.hpp"

namespace {

namespace fs = std::filesystem;

// ---- the table's reader ----

struct Sample {
  // The defaults here are what a case expects of a field that no argument touched, so `{}` in the
  // cases below stands for nothing set.
  bool flag = false;
  std::string value;
  std::vector<std::string> values;
  std::string positional;
};

using Values = std::span<const std::string_view>;

// One entry for each kind the reader handles: no value, one value, a run of values, and the entry
// with an empty name that takes a positional argument. A handler returns nullopt to accept its
// values or the message to report.
const app::Option<Sample> kSample[] = {
    {"--flag", app::Takes::Nothing, "", "", "a flag", app::Flag<&Sample::flag>},
    {"--value", app::Takes::Value, "V", "a value", "one value",
     [](Sample& s, Values v) -> std::optional<std::string> {
       if (v[0] == "bad")
         return std::string("--value: bad");
       s.value = std::string(v[0]);
       return std::nullopt;
     }},
    {"--values", app::Takes::Values, "A B", "some values", "values",
     [](Sample& s, Values v) -> std::optional<std::string> {
       // `assign` replaces what was there and copies each view into a string, so the Sample owns
       // its text.
       s.values.assign(v.begin(), v.end());
       return std::nullopt;
     }},
    {"", app::Takes::Value, "DIR", "a folder", "a positional value",
     [](Sample& s, Values v) -> std::optional<std::string> {
       s.positional = std::string(v[0]);
       return std::nullopt;
     }},
};

TEST(ParseOptions, ReadsEachKindOfOptionAndSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error; // "" when accepted
    Sample expected;
  };
  // `--value=x=y` splits at the first `=` only, which leaves "x=y" as the value. `--values a b
  // --flag` stops collecting at the next option. An empty value after `=` counts as missing, as
  // does an option standing where the value should be.
  const Case cases[] = {
      {{"--flag", "--value", "v", "here"}, "", {true, "v", {}, "here"}},
      {{"--value=x=y"}, "", {false, "x=y", {}, ""}},
      {{"--values", "a", "b", "--flag"}, "", {true, "", {"a", "b"}, ""}},
      {{"--value", "one", "two"}, "", {false, "one", {}, "two"}}, // the second is positional
      {{"--value"}, "--value needs a value after it", {}},
      {{"--value", "--flag"}, "--value needs a value after it", {}},
      {{"--value="}, "--value needs a value after it", {}},
      {{"--values"}, "--values needs some values after it", {}},
      {{"--flag=yes"}, "--flag takes no value", {}},
      {{"--value", "bad"}, "--value: bad", {}},
      {{"--other"}, "unknown argument \"--other\"", {}},
      {{"-x"}, "unknown argument \"-x\"", {}},
      {{""}, "unknown argument \"\"", {}},
  };
  for (const Case& c : cases) {
    // A fresh Sample for each case keeps the values of one from passing for those of the next.
    Sample s;
    std::vector<std::string_view> given;
    const auto error =
        app::ParseOptions(std::span<const app::Option<Sample>>(kSample), c.args, s, &given);
    // The first argument labels a failure; `front()` on an empty vector is undefined, hence the
    // check.
    const std::string what = c.args.empty() ? "" : std::string(c.args.front());
    // An accepted line gives nullopt, which becomes "" here, so one comparison covers both
    // accepted and refused cases.
    EXPECT_EQ(error.value_or(""), c.error) << what;
    // What a refused line leaves in the Sample is not checked: handlers may have run before the
    // error was found.
    if (error)
      continue;
    EXPECT_EQ(s.flag, c.expected.flag) << what;
    EXPECT_EQ(s.value, c.expected.value) << what;
    EXPECT_EQ(s.values, c.expected.values) << what;
    EXPECT_EQ(s.positional, c.expected.positional) << what;
  }
}

// ---- every command's help against its table ----

std::string Ran(int (*run)(const std::vector<std::string_view>&, std::ostream&, std::ostream&),
                std::vector<std::string_view> args, std::string* err = nullptr) {
  // The two streams are kept apart, so help written to the error stream would come back as an
  // empty string. The command's exit code is dropped; callers judge by the text alone.
  std::ostringstream out, errors;
  run(args, out, errors);
  if (err)
    *err = errors.str();
  return out.str();
}

// RunEventsCommand also takes an environment lookup, so it does not fit the function pointer `Ran`
// expects. This wrapper supplies a lookup that finds no variable, which keeps the machine's own
// settings out of the answers it gives.
int Events(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  return app::RunEventsCommand(
      args, [](const char*) { return std::nullopt; }, out, err);
}

// What a command says when it is given `args`: its error, or "" when it takes them.
using Parse = std::string (*)(std::vector<std::string_view> args);

// The parsers return either options or an error, and `get_if` gives null when the variant holds
// the options. An Error needs a `message` that converts to a string.
template <typename Options, typename Error>
std::string MessageOf(const std::variant<Options, Error>& parsed) {
  const Error* error = std::get_if<Error>(&parsed);
  return error ? error->message : "";
}

// The command is a template argument because `Parse` is a plain function pointer: a lambda
// capturing the command could not convert to it.
template <const app::CaptureCommand& command>
std::string CaptureSays(std::vector<std::string_view> args) {
  // A string_view need not end in a terminator, so the arguments are copied before `c_str()` is
  // taken. All copies are made before the first pointer, since a growing vector would move the
  // strings and leave earlier pointers dangling.
  std::vector<std::string> copies(args.begin(), args.end());
  std::vector<const char*> argv = {"tavlon"};
  for (const std::string& a : copies)
    argv.push_back(a.c_str());
  return MessageOf(
      app::ParseScreenshotOptions(static_cast<int>(argv.size()), argv.data(), command));
}

// Sets what a command's help claims beside what its table holds and what its parser answers, so
// one loop can check every command alike.
struct CommandHelp {
  // Not owned: it must point to text that outlives the entry.
  const char* command;
  std::string help;
  std::set<std::string> table; // the option names of its table
  Parse says;
};

template <typename Options> std::set<std::string> Names(std::span<const app::Option<Options>> t) {
  // Names are copied into strings, so the set can outlive the table it was read from, as it must
  // for the capture commands' local one.
  std::set<std::string> names;
  for (const app::Option<Options>& o : t)
    names.insert(std::string(o.name));
  // The positional entry has no name, and the help checks look for names starting with `--`.
  names.erase("");
  return names;
}

// Builds the list anew at each call, running some commands with `--help` to get their text. A
// command missing here escapes the checks that loop over this list.
std::vector<CommandHelp> EveryCommandsHelp() {
  std::vector<CommandHelp> all;
  all.push_back({"tavlon", app::GameHelp(), Names(app::GameOptions()),
                 [](std::vector<std::string_view> args) {
                   std::vector<std::string> copies(args.begin(), args.end());
                   std::vector<const char*> argv = {"tavlon"};
                   for (const std::string& a : copies)
                     argv.push_back(a.c_str());
                   return MessageOf(
                       app::ParseAppOptions(static_cast<int>(argv.size()), argv.data()));
                 }});
  all.push_back({"simulate", Ran(app::RunSimulateCommand, {"--help"}),
                 Names(app::SimulateOptionTable()), [](std::vector<std::string_view> args) {
                   return MessageOf(app::ParseSimulateOptions(args));
                 }});
  for (const app::CaptureCommand* c : {&app::kScreenshotCommand, &app::kRecordAudioCommand}) {
    const auto table = app::CaptureOptions(*c);
    // `flag.data()` is later read as a C string, so the flag's text must be followed by a
    // terminator, as a literal's is. The parser is picked by the command's address: a third
    // capture command added to the loop would get the audio one's parser unless this choice grows
    // too.
    all.push_back({c->flag.data(), app::CaptureHelp(*c),
                   Names(std::span<const app::Option<app::ScreenshotOptions>>(table)),
                   c == &app::kScreenshotCommand ? CaptureSays<app::kScreenshotCommand>
                                                 : CaptureSays<app::kRecordAudioCommand>});
  }
  // The option set is written by hand here, so an option added to this command's help must be
  // added here as well. Its answer comes from running the command itself and reading the error
  // stream.
  all.push_back(
      {"events", Ran(Events, {"--help"}), {"--file"}, [](std::vector<std::string_view> args) {
         std::string err;
         Ran(Events, args, &err);
         return err;
       }});
  // The empty set means that the options section may list `--help` and nothing else.
  all.push_back(
      {"icons", Ran(app::RunIconsCommand, {"--help"}), {}, [](std::vector<std::string_view> args) {
         std::string err;
         Ran(app::RunIconsCommand, args, &err);
         return err;
       }});
  return all;
}

// The section of `help` that starts with the line `title` and ends at a blank line.
std::string Section(const std::string& help, const std::string& title) {
  // The newline in front means a title on the very first line of the help is not found.
  const size_t start = help.find("\n" + title + "\n");
  if (start == std::string::npos)
    return "";
  const size_t end = help.find("\n\n", start + 1);
  // The 2 covers the newlines on either side of the title. In "usage\n\noptions:\n  --a\n\nx",
  // start is 6 and end is 21, so 5 characters from 16 on are kept: "  --a". If no blank line
  // follows, end is npos, the length is huge, and `substr` cuts it to the rest of the help.
  return help.substr(start + title.size() + 2, end - start - title.size() - 2);
}

// Collects the first capture group of every match, so a pattern passed here needs one. The set
// drops repeats and makes results comparable whatever their order in the text.
std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator i(text.begin(), text.end(), pattern), end; i != end; ++i)
    found.insert((*i)[1].str());
  return found;
}

TEST(CommandHelp, NamesExactlyTheOptionsEachCommandTakes) {
  // Exactly two spaces mark an option's own line; deeper indented description lines do not match.
  // `^` is needed for the first option, because `Section` strips the newline before it.
  const std::regex listed(R"((?:^|\n)  (--[a-z][a-z-]*))");
  for (const CommandHelp& c : EveryCommandsHelp()) {
    const std::string options = Section(c.help, "options:");
    ASSERT_FALSE(options.empty()) << c.command << " has no options section:\n" << c.help;
    std::set<std::string> expected = c.table;
    // Added for every command, whether or not its table has it; inserting a name already there
    // changes nothing.
    expected.insert("--help");
    EXPECT_EQ(Matches(options, listed), expected) << c.command;
    // Every option the help shows anywhere is one the command takes: none is refused as
    // unknown (a missing value, or a missing other option, is another matter).
    for (const std::string& option :
         Matches(c.help, std::regex(R"((?:^|[ \[(])(--[a-z][a-z-]*))"))) {
      if (!c.table.contains(option))
        continue; // another command's, named in a description
      EXPECT_EQ(c.says({option}).find("unknown argument"), std::string::npos)
          << c.command << " " << option;
    }
    // Shows that this parser really words its refusal as "unknown argument"; with other wording
    // the check above would pass for any option.
    EXPECT_NE(c.says({"--no-such-option"}).find("unknown argument"), std::string::npos)
        << c.command;
    std::istringstream lines(c.help);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), 80u) << c.command << ": " << line;
  }
}

TEST(CommandHelp, TheUsageLinesOfEachCommandNameOnlyWhatItTakes) {
  const std::regex option(R"((--[a-z][a-z-]*))");
  for (const CommandHelp& c : EveryCommandsHelp()) {
    if (std::string_view(c.command) == "tavlon")
      continue; // its usage lines are the commands: below
    // The usage is everything before the first blank line.
    const std::string usage = c.help.substr(0, c.help.find("\n\n"));
    for (const std::string& o : Matches(usage, option))
      EXPECT_TRUE(c.table.contains(o)) << c.command << ": " << o << " in\n" << usage;
  }
  // `tavlon --help` lists every command main() dispatches, and each is dispatched by what
  // the list says.
  const std::string commands = Section(app::GameHelp(), "commands:");
  for (const app::Command& command : app::Commands()) {
    EXPECT_NE(commands.find("tavlon " + std::string(command.usage)), std::string::npos)
        << command.usage;
    // The first word of the usage, or all of it when it has no space. It is a string of its own
    // because argv needs writable, terminated text.
    std::string first(command.usage.substr(0, command.usage.find(' ')));
    // With only the program's name and this word given, a command has to be recognised by its
    // first word alone.
    std::vector<char*> argv = {const_cast<char*>("tavlon"), first.data()};
    EXPECT_TRUE(command.asked(static_cast<int>(argv.size()), argv.data())) << command.usage;
  }
}

// Every variable the code names is in `tavlon --help`, and every variable there is one the
// code names: read off the sources themselves.
TEST(CommandHelp, NamesEveryEnvironmentVariableTheCodeReads) {
  // The assets folder's parent is taken as the source tree, so the test needs the sources on disk
  // when it runs.
  const fs::path root = fs::path(testing_support::kAssetsDir).parent_path();
  // Only a complete quoted name counts, so a variable mentioned without quotes in a comment is
  // ignored. The `re` delimiter is needed because the pattern itself contains `)"`, which would
  // end a plain raw string.
  const std::regex named(R"re("((?:TAVLON|XDG)_[A-Z_]+|HOME)")re");
  std::set<std::string> inCode;
  for (const char* folder : {"engine", "platform", "services", "game", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp")
        continue;
      std::ifstream in(entry.path());
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      for (const std::string& name : Matches(text, named))
        inCode.insert(name);
    }
  }
  // One variable known to be in the sources proves that the scan read them.
  ASSERT_TRUE(inCode.contains("TAVLON_ADS_FILL_RATE")) << "the sources were not found at " << root;
  const std::regex variable(R"((?:^|\n)  ([A-Z][A-Z_]*)=)");
  EXPECT_EQ(Matches(Section(app::GameHelp(), "environment:"), variable), inCode);
  // And the page people read has a row for each of them, and for no other.
  std::ifstream page(root / "docs" / "playing-and-testing.md");
  const std::string docs((std::istreambuf_iterator<char>(page)), {});
  const size_t section = docs.find("\n## The command line and the environment");
  ASSERT_NE(section, std::string::npos) << "the environment's section of the docs";
  // The search for the next heading starts one past this one's newline, or it would find this
  // heading again. A "###" heading does not end the section, and a last section runs to the end of
  // the page.
  std::istringstream lines(docs.substr(section + 1, docs.find("\n## ", section + 1) - section));
  const std::regex quoted("`((?:TAVLON|XDG)_[A-Z_]+|HOME)`");
  std::set<std::string> inDocs;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| `"))
      continue;
    // Searching from 1 skips the pipe that opens the row. Names in later columns are descriptions
    // and do not count as rows of their own; one first cell may name several variables.
    const std::string firstCell = line.substr(0, line.find('|', 1));
    for (const std::string& name : Matches(firstCell, quoted))
      inDocs.insert(name);
  }
  EXPECT_EQ(inDocs, inCode) << "docs/playing-and-testing.md's table of the environment";

  // Each command names what it reads.
  struct Case {
    const char* command;
    std::vector<std::string> reads, readsNot;
  };
  // These are samples, not full lists: a command may name more variables than `reads` without
  // failing.
  const Case cases[] = {
      {"simulate", {"TAVLON_ADS_FILL_RATE", "TAVLON_NETWORK", "TAVLON_SETTINGS"}, {}},
      {"--screenshot", {"TAVLON_SITE_HOST", "TAVLON_NETWORK"}, {}},
      {"events", {"TAVLON_EVENT_LOG", "TAVLON_SETTINGS", "XDG_DATA_HOME"}, {"TAVLON_NETWORK"}},
  };
  const auto all = EveryCommandsHelp();
  for (const Case& c : cases) {
    // Compared as string_views, because `==` on two `const char*` would compare addresses.
    const auto help = std::find_if(all.begin(), all.end(), [&](const CommandHelp& h) {
      return std::string_view(h.command) == c.command;
    });
    ASSERT_NE(help, all.end());
    const auto listed = Matches(Section(help->help, "environment:"), variable);
    for (const std::string& v : c.reads)
      EXPECT_TRUE(listed.contains(v)) << c.command << " " << v;
    for (const std::string& v : c.readsNot)
      EXPECT_FALSE(listed.contains(v)) << c.command << " " << v;
  }
}

} // namespace
