#pragma once
// The README's worked example of the security database, read from the
// README itself so that the tests run it as it is written: the commands of
// its ```sh block after "## The security database" (the subcommands and the
// administrator's script), and the listing after "The last command prints:".

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace console::testing {

struct WorkedExample {
  std::vector<std::vector<std::string>> commands;  // each `tavrix-suite security ...` as its words, after the program
  std::string script;                              // what the administrator's run reads, its "\n" made line ends
  std::string listing;                             // what `security list` prints, but its first line
  bool complete = false;                           // every part was found
};

inline WorkedExample ReadWorkedExample(const std::string& readme_path) {
  WorkedExample example;
  std::ifstream readme(readme_path);
  enum { Before, Fence, Inside, Listing, ListingFence, InListing, After } where = Before;
  for (std::string line; where != After && std::getline(readme, line);) {
    if (where == Before && line.starts_with("## The security database")) {
      where = Fence;
    } else if (where == Fence && line.starts_with("```sh")) {
      where = Inside;
    } else if (where == Inside && line.starts_with("```")) {
      where = Listing;
    } else if (where == Inside && line.starts_with("tavrix-suite security ")) {
      std::vector<std::string> words;
      std::istringstream in(line.substr(std::string("tavrix-suite ").size()));
      for (std::string word; in >> word;) {
        if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'') word = word.substr(1, word.size() - 2);
        words.push_back(word);
      }
      example.commands.push_back(words);
    } else if (where == Inside && line.starts_with("printf '")) {
      const std::size_t end = line.find("' | ");
      if (end != std::string::npos) example.script = line.substr(8, end - 8);
    } else if (where == Listing && line.find("The last command prints:") != std::string::npos) {
      where = ListingFence;
    } else if (where == ListingFence && line.starts_with("```")) {
      where = InListing;
    } else if (where == InListing && line.starts_with("```")) {
      where = After;
    } else if (where == InListing && !line.starts_with("security database ")) {
      example.listing += line + "\n";
    }
  }
  for (std::string::size_type at; (at = example.script.find("\\n")) != std::string::npos;) {
    example.script.replace(at, 2, "\n");
  }
  example.complete = where == After && example.commands.size() >= 4 && !example.script.empty();
  return example;
}

}  // namespace console::testing
