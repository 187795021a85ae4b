// The README's model table lists every model of the catalog and no other,
// the packages' READMEs carry it as it is, every model folder has its README, and the pages' counts of models,
// curves and surfaces are the catalog's: a model added without its row or
// its README, or a count left as it was, fails here naming the model (or
// the count) and the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"

namespace {

const std::string kSourceDir = TESTMODELS_SOURCE_DIR;
const std::string kKitDir = TESTMODELS_KIT_DIR;  // the build's kit: the packages' READMEs

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string readSource(const std::string& file) { return readFile(kSourceDir + "/" + file); }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A model table's row: "| <title> | `<prefix>SizeInit_`, ...".
bool modelRow(const std::string& text, const host::ModelSpec& m) {
  for (const std::string& line : linesOf(text)) {
    if (line.starts_with("| " + m.title + " | `" + m.prefix + "SizeInit_`")) return true;
  }
  return false;
}

// The tables people read: the README's, and the packages' READMEs as
// configuring wrote them from their templates.
struct TableFile {
  std::string name;  // for messages
  std::string text;
};

std::vector<TableFile> modelTableFiles() {
  std::vector<TableFile> files{{"README.md", readSource("README.md")}};
  for (const char* platform : {"linux", "win32"}) {
    const std::string built = kKitDir + "/README." + platform + ".md";
    files.push_back({built + " (from kit/README." + platform + ".md)", readFile(built)});
  }
  return files;
}

TEST(Documentation, TheReadmesModelTableListsEveryModel) {
  // The one list of the models people read; every other page points to it
  // or to the model's folder, and the packages' READMEs carry a copy.
  for (const TableFile& file : modelTableFiles()) {
    ASSERT_FALSE(file.text.empty()) << "cannot read " << file.name;
    for (const host::ModelSpec& model : host::models()) {
      EXPECT_TRUE(modelRow(file.text, model)) << model.prefix << ": " << file.name
                                              << "'s model table lacks its row (\"| " << model.title << " | `"
                                              << model.prefix << "SizeInit_`, ...\")";
    }
  }
}

TEST(Documentation, TheModelTablesListNoOtherModel) {
  // A row naming an entry point no model of the catalog has is a model
  // taken out, or misspelt.
  const std::regex entry("`([A-Za-z0-9]+)SizeInit_`");
  for (const TableFile& file : modelTableFiles()) {
    for (const std::string& line : linesOf(file.text)) {
      if (!line.starts_with("|")) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
        const std::string prefix = (*it)[1];
        EXPECT_NE(host::findModel(prefix), nullptr) << file.name << " lists " << prefix
                                                    << ", which the catalog has not";
      }
    }
  }
}

// The README's model table: its header line and the table lines after it.
std::string modelTable(const std::string& text) {
  std::string table;
  bool in = false;
  for (const std::string& line : linesOf(text)) {
    if (line.starts_with("| Model | Entry points |")) in = true;
    if (!in) continue;
    if (!line.starts_with("|")) break;
    table += line + "\n";
  }
  return table;
}

TEST(Documentation, ThePackagesReadmesCarryTheReadmesModelTable) {
  // Written once: the templates hold the placeholder and no table of their
  // own, the built READMEs the README's table where it stood.
  const std::string table = modelTable(readSource("README.md"));
  ASSERT_FALSE(table.empty()) << "README.md has no line beginning \"| Model | Entry points |\"";
  for (const char* platform : {"linux", "win32"}) {
    const std::string name = std::string("kit/README.") + platform + ".md";
    const std::string templateText = readSource(name);
    EXPECT_NE(templateText.find("\n@MODEL_TABLE@\n"), std::string::npos) << name << " lacks its line @MODEL_TABLE@";
    EXPECT_EQ(modelTable(templateText), "") << name << " has a model table of its own; the README's is put in its place";
    const std::string built = kKitDir + "/README." + platform + ".md";
    std::string expected = templateText;
    const std::size_t at = expected.find("\n@MODEL_TABLE@\n");
    if (at != std::string::npos) expected.replace(at + 1, std::string("@MODEL_TABLE@\n").size(), table);
    EXPECT_EQ(readFile(built), expected) << built << " is not " << name << " with README.md's model table in it";
  }
}

TEST(Documentation, CountsOfModelsAreTheCatalogs) {
  ASSERT_FALSE(readSource("README.md").empty()) << "cannot read " << kSourceDir << "/README.md";
  std::size_t curves = 0, surfaces = 0;
  for (const host::ModelSpec& model : host::models()) ++(model.kind == host::ModelKind::curve ? curves : surfaces);
  const auto countOf = [&](const std::string& noun) {
    return noun.starts_with("curve") ? curves : noun.starts_with("surface") ? surfaces : curves + surfaces;
  };
  const std::array<const char*, 11> words{"no", "one", "two", "three", "four", "five",
                                          "six", "seven", "eight", "nine", "ten"};
  const std::regex count(R"(\b(one|two|three|four|five|six|seven|eight|nine|ten)\s+(analytic\s+)?(test\s+)?(models|curves|surfaces)\b)",
                         std::regex::icase);
  std::vector<std::string> files{"README.md", "scripts/main-job.sh", "packaging/description.txt",
                                 "kit/README.win32.md", "kit/README.linux.md"};
  for (const char* page : {"README.md", "accuracy.md", "adding-a-model.md", "installing.md", "interface.md",
                           "modelhost.1.md", "performance.md", "testing.md"}) {
    files.push_back(std::string("docs/") + page);
  }
  for (const std::string& file : files) {
    const std::string text = readSource(file);
    for (std::sregex_iterator it(text.begin(), text.end(), count), end; it != end; ++it) {
      std::string word = (*it)[1];
      std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::size_t said = static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
      const std::string noun = (*it)[4];
      std::string lower = noun;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_EQ(said, countOf(lower)) << file << " says \"" << it->str() << "\"; the catalog has " << countOf(lower)
                                      << " " << lower;
    }
  }
}

TEST(Documentation, EveryModelFolderHasItsReadme) {
  for (const host::ModelSpec& model : host::models()) {
    const std::string readme = readSource(model.folder + "/README.md");
    EXPECT_TRUE(readme.starts_with("# " + model.title)) << model.prefix << ": " << model.folder
                                                        << "/README.md is missing or does not begin \"# "
                                                        << model.title << "\"";
  }
}

}  // namespace
