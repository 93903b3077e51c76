// Runs one search of the cleaner without its window and prints what it found:
//   cleanrun [--mode 1|3] [--masks M] [--text T] [--whole] [--case] [--skip S]
//            [--after CODE] [--folder F] [--list] ROOTS
// Mode 1 searches every junk category. The last line reads
//   state=N count=N bytes=N ms=N
#include "records/cleaner_task_record.h"
#include "records/text_field.h"
#include "win/cleaner_texts.h"
#include "win/recycle_holds.h"
#include "win/search_thread.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace dunvcl;

namespace {

// Every hook does nothing, so the search runs with no window to report to. Its state, count and
// total are read from search.Outcome() after Wait returns, and its rows from the model.
struct ConsoleUi : SearchUi {
    void ShowStatus(int, const std::string&) override {}
    void ShowCount(const std::string&) override {}
    void SearchEnded(SearchState) override {}
    void CloseWhenDone() override {}
};

// Ask always answers No, so every question put during the search is declined. The shell hooks do
// nothing. Status lines go to stdout, and Text gives the LocalText for a message number.
struct ConsoleActions : ActionUi {
    Answer Ask(int, bool) override { return Answer::No; }
    int ShellOpen(const std::string&) override { return 0; }
    void ShellEdit(const std::string&) override {}
    void ShellExplore(const std::string&) override {}
    void ShowProperties(const std::string&) override {}
    void OpenWith(const std::string&) override {}
    void Status(const std::string& text) override { std::printf("status: %s\n", text.c_str()); }
    std::string Text(int message) override { return LocalText(message); }
};

// Prints the usage to stderr and returns 2, which main passes back as the exit code for every bad
// or incomplete argument list.
int Usage() {
    std::fprintf(stderr,
                 "usage: cleanrun [--mode 1|3] [--masks M] [--text T] [--whole] [--case] [--skip S]\n"
                 "                [--after CODE] [--folder F] [--list] ROOTS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    rec::CleanerTaskRecord record;
    record.WorkMode = kModeClean;
    record.CleanTemp = record.CleanSetup = record.CleanHelp = record.CleanChkdsk = record.CleanZeroLength =
        record.CleanLog = 1;
    std::string skip;
    bool list = false;
    const char* roots = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options that take a value need one more argument. If such an option is last, it falls
        // through to the final branch and ends in Usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--mode" && hasValue) {
            // atoi gives 0 for text that is not a number, with no error.
            record.WorkMode = std::atoi(argv[++i]);
        } else if (arg == "--masks" && hasValue) {
            // A false result from SetFieldText ends the run with the usage text, as it does for
            // --text, --folder and ROOTS.
            if (!rec::SetFieldText(record.FileMasks, argv[++i])) return Usage();
        } else if (arg == "--text" && hasValue) {
            if (!rec::SetFieldText(record.SearchText, argv[++i])) return Usage();
            record.FindText = 1;
        } else if (arg == "--whole") {
            record.WholeWords = 1;
        } else if (arg == "--case") {
            record.MatchCase = 1;
        } else if (arg == "--skip" && hasValue) {
            // Each --skip adds one folder followed by "\r", the form SkipTextFromControls builds
            // in the window. For example, --skip A --skip B gives "A\rB\r".
            skip += std::string(argv[++i]) + "\r";
        } else if (arg == "--after" && hasValue) {
            record.AfterActionOn = 1;
            record.AfterAction = std::atoi(argv[++i]);
        } else if (arg == "--folder" && hasValue) {
            if (!rec::SetFieldText(record.AfterFolder, argv[++i])) return Usage();
        } else if (arg == "--list") {
            list = true;
        } else if (arg.rfind("--", 0) != 0 && roots == nullptr) {
            roots = argv[i];
        } else {
            return Usage();
        }
    }
    // ROOTS is required.
    if (roots == nullptr || !rec::SetFieldText(record.SearchRoots, roots)) return Usage();

    // Like the plug-in, it first puts right what a cleaner ended while recycling left.
    RecoverRecycleHolds();

    // The time covers starting the search up to the return of Wait, and not the listing after it.
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    ResultModel model;
    ConsoleUi ui;
    ConsoleActions actions;
    SearchThread search;
    // Only a failed Start gives exit code 1.
    if (!search.Start(OptionsForTask(record, skip), model, ui, actions)) return 1;
    // Blocks until the search thread has ended.
    search.Wait(INFINITE);
    QueryPerformanceCounter(&end);

    uint64_t bytes = 0;
    for (std::size_t i = 0; i < model.Size(); ++i) {
        const ResultRow row = *model.At(i);
        bytes += row.size;
        // With --list, each row of the model is printed as its path, a tab, and its size in bytes.
        if (list) std::printf("%s\t%llu\n", row.Path().c_str(), static_cast<unsigned long long>(row.size));
    }
    const SearchOutcome outcome = search.Outcome();
    // count and bytes come from the search outcome. rows is the number of rows left in the model.
    std::printf("state=%d count=%llu bytes=%llu rows=%u ms=%.1f\n", static_cast<int>(outcome.state),
                static_cast<unsigned long long>(outcome.count), static_cast<unsigned long long>(outcome.total),
                static_cast<unsigned>(model.Size()),
                1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    // Returns 0 whatever state the search ended in.
    return 0;
}
