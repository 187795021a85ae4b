// The README's model table lists every model of the catalog and no other,
// every model folder has its README, and the pages' counts of models,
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

std::string readSource(const std::string& file) {
  std::ifstream in(kSourceDir + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

TEST(Documentation, TheReadmesModelTableListsEveryModel) {
  // The one list of the models people read; every other page points to it
  // or to the model's folder.
  // The packages' READMEs carry the table too.
  for (const char* file : {"README.md", "kit/README.win32.md", "kit/README.linux.md"}) {
    const std::string readme = readSource(file);
    for (const host::ModelSpec& model : host::models()) {
      EXPECT_TRUE(modelRow(readme, model)) << model.prefix << ": " << file << "'s model table lacks its row (\"| "
                                           << model.title << " | `" << model.prefix << "SizeInit_`, ...\")";
    }
  }
}

TEST(Documentation, TheModelTablesListNoOtherModel) {
  // A row naming an entry point no model of the catalog has is a model
  // taken out, or misspelt.
  const std::regex entry("`([A-Za-z0-9]+)SizeInit_`");
  for (const char* file : {"README.md", "kit/README.win32.md", "kit/README.linux.md"}) {
    for (const std::string& line : linesOf(readSource(file))) {
      if (!line.starts_with("|")) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
        const std::string prefix = (*it)[1];
        EXPECT_NE(host::findModel(prefix), nullptr) << file << " lists " << prefix << ", which the catalog has not";
      }
    }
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
