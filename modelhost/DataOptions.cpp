#include "modelhost/DataOptions.h"

#include "modelhost/SharedOptions.h"

namespace modelhost {

void addDataChoiceOptions(CLI::App* command, input::DataChoices& choices) {
  addValueOption(command, "--columns", choices.columns,
                 "Which columns of the --data file hold what, by header name or 1-based position: "
                 "t=time,y=signal,sigma=err or t=1,y=3 (x, y, z for a surface); other columns are left out")
      ->type_name("LIST");
  command->add_flag("--no-header", choices.noHeader,
                    "The --data file has no header: its columns are read by position (t, y, then sigma if there "
                    "is one more; or as --columns gives them)");
  command->add_flag("--decimal-comma", choices.decimalComma,
                    "The --data file writes ',' as the decimal mark, as a spreadsheet in a European language "
                    "does; its columns are separated by ';' (or tabs or blanks)");
}

std::string columnsSummary(const input::ColumnsRead& read) {
  if (read.columns.empty() || read.plain()) return "";
  std::string text = input::columnsText(read) + "; separated by " +
                     (read.separator == "blanks" ? std::string("blanks") : read.separator + "s");
  if (read.decimalComma) text += ", decimal comma";
  return text;
}

}  // namespace modelhost
