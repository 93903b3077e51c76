#include "core/result_actions.h"

#include "fake_fs.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using namespace dunvcl;
using dunvcl::testing::FakeFs;

namespace {

// Answers every question with the scripted answer and records each question's number, each shell
// request as "verb path" and each status line. Text renders a message as "#" plus its number, so
// status checks can name a message without its wording.
struct ScriptedUi : ActionUi {
    Answer answer = Answer::Yes;
    // ShellOpen returns this value; the ShellVerbs check sets it to 31 to get the open-with
    // follow-up.
    int openResult = 42;
    std::vector<int> asked;
    std::vector<std::string> shell;
    std::vector<std::string> status;
    Answer Ask(int message, bool) override {
        asked.push_back(message);
        return answer;
    }
    int ShellOpen(const std::string& path) override {
        shell.push_back("open " + path);
        return openResult;
    }
    void ShellEdit(const std::string& path) override { shell.push_back("edit " + path); }
    void ShellExplore(const std::string& folder) override { shell.push_back("explore " + folder); }
    void ShowProperties(const std::string& path) override { shell.push_back("properties " + path); }
    void OpenWith(const std::string& path) override { shell.push_back("openwith " + path); }
    void Status(const std::string& text) override { status.push_back(text); }
    std::string Text(int message) override { return "#" + std::to_string(message); }
};

struct Fixture {
    FakeFs fs;
    FoldTable fold = FoldTable::Ascii();
    ResultModel model;
    ScriptedUi ui;
    std::unique_ptr<ContainedFileOps> guard;
    std::atomic<bool> cancel{false};

    // A name without a backslash goes into C:\root\; any other name is split at its last backslash
    // into folder and file. Each file is added to the fake as well as to the model, selected
    // unless select is false.
    explicit Fixture(const std::vector<std::string>& names, bool select = true) {
        fs.AddFolder("C:\\root\\");
        fs.AddFolder("C:\\target\\");
        model.Reset({"C:\\root\\"});
        for (const std::string& name : names) {
            const std::size_t cut = name.rfind('\\');
            const std::string folder = cut == std::string::npos ? "C:\\root\\" : name.substr(0, cut + 1);
            const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
            fs.AddFile(folder + file);
            ResultRow row;
            row.folder = folder;
            row.name = file;
            row.selected = select;
            model.Add(row);
        }
        // Built last, from the roots Reset set, with the fake passed for both of its file-system
        // parameters.
        guard = std::make_unique<ContainedFileOps>(fs, fs, model.Roots(), fold);
    }
    // Passes the cancel flag by address; setting it before an action stops that action, as the
    // last part of WorksOnTheRowsThereWhenItStartsAndStopsWhenCancelled shows.
    ActionContext Context() { return {model, *guard, ui, &cancel}; }
    // Full paths of the rows still in the model, in model order, so checks can see which rows an
    // action kept.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < model.Size(); ++i) paths.push_back(model.At(i)->Path());
        return paths;
    }
};

}  // namespace

TEST(ShellVerbs, AnswersActOnAllOrTheFirstSelectedRow) {
    // acted is how many shell calls each answer leads to. With a and c selected (b is unselected
    // below), Yes opens both, No opens only the first selected row a, and Cancel opens none.
    struct Case { Answer answer; std::size_t acted; };
    for (const Case c : {Case{Answer::Yes, 2}, Case{Answer::No, 1}, Case{Answer::Cancel, 0}}) {
        Fixture f({"a.txt", "b.txt", "c.txt"});
        f.model.Select(1, false);
        f.ui.answer = c.answer;
        ActionContext ctx = f.Context();
        RunShellVerb(ctx, ShellVerb::Open, true);
        // With more than one row selected, exactly one question is asked whatever the answer.
        EXPECT_EQ(f.ui.asked, std::vector<int>{kMsgAskOpen});
        ASSERT_EQ(f.ui.shell.size(), c.acted);
        if (c.acted > 0) {
            EXPECT_EQ(f.ui.shell[0], "open C:\\root\\a.txt");
        }
    }
    // A single selected row is acted on without any question.
    Fixture one({"a.txt"});
    one.ui.openResult = 31;  // the shell could not open it: open with
    ActionContext ctx = one.Context();
    RunShellVerb(ctx, ShellVerb::Open, true);
    RunShellVerb(ctx, ShellVerb::Explore, true);
    EXPECT_TRUE(one.ui.asked.empty());
    // Open returning 31 is followed by open-with on the same path, and Explore receives the row's
    // folder rather than the file.
    EXPECT_EQ(one.ui.shell, (std::vector<std::string>{"open C:\\root\\a.txt", "openwith C:\\root\\a.txt",
                                                      "explore C:\\root\\"}));
}

TEST(Delete, FailedRowsStayUnselectedTheOthersGo) {
    // ro.tmp is made to fail, so only a.tmp and c.tmp can be deleted.
    Fixture f({"a.tmp", "ro.tmp", "c.tmp"});
    f.fs.fail.insert("C:\\root\\ro.tmp");
    ActionContext ctx = f.Context();
    // Answering No to the delete question leaves the fake without a single call.
    f.ui.answer = Answer::No;
    DeleteSelected(ctx, DeleteMode::Disk, true, true);
    EXPECT_TRUE(f.fs.calls.empty());
    EXPECT_EQ(f.ui.asked, std::vector<int>{kMsgAskDeleteFromDisk});
    f.ui.answer = Answer::Yes;
    DeleteSelected(ctx, DeleteMode::Disk, true, true);
    // After Yes, the two deletable rows are removed and the failed one stays, unselected, with one
    // status line naming it.
    EXPECT_EQ(f.Paths(), std::vector<std::string>{"C:\\root\\ro.tmp"});
    EXPECT_FALSE(f.model.At(0)->selected);
    EXPECT_EQ(f.ui.status, std::vector<std::string>{std::string(kDeleteErrorText) + " ro.tmp"});
}

TEST(Delete, RecycleNeverFallsBackToDeletingForGood) {
    Fixture f({"a.tmp", "nobin.tmp"});
    // nobin.tmp cannot be recycled; the expected calls show no delete after its failed recycle,
    // and its row stays.
    f.fs.fail.insert("C:\\root\\nobin.tmp");
    ActionContext ctx = f.Context();
    DeleteSelected(ctx, DeleteMode::Recycle, true, true);
    EXPECT_EQ(f.fs.calls, (std::vector<std::string>{"recycle C:\\root\\a.tmp", "recycle C:\\root\\nobin.tmp"}));
    EXPECT_EQ(f.Paths(), std::vector<std::string>{"C:\\root\\nobin.tmp"});
    // The failed row is now unselected, so removing the selected rows from the list removes
    // nothing.
    DeleteSelected(ctx, DeleteMode::List, false, false);  // nothing selected any more
    EXPECT_EQ(f.model.Size(), 1u);
}

TEST(CopyMove, CopyKeepsRowsMoveChainKeepsFailures) {
    Fixture f({"a.txt", "b.txt"});
    ActionContext ctx = f.Context();
    // The target lacks a trailing backslash; the copy paths show one added between folder and
    // name.
    CopySelected(ctx, "C:\\target");
    EXPECT_EQ(f.fs.calls, (std::vector<std::string>{"copy C:\\root\\a.txt > C:\\target\\a.txt",
                                                    "copy C:\\root\\b.txt > C:\\target\\b.txt"}));
    // A copy removes no rows and leaves them selected.
    EXPECT_EQ(f.model.Size(), 2u);
    EXPECT_TRUE(f.model.At(0)->selected && f.model.At(1)->selected);

    // A move is a copy and a delete, never a rename; the copy fails on the name already
    // there: the row stays.
    Fixture m({"a.txt", "b.txt"});
    // b.txt already exists in the target, so its copy fails, no delete of its source follows, and
    // its row stays unselected with message 59 in the status.
    m.fs.AddFile("C:\\target\\b.txt");
    ActionContext mctx = m.Context();
    MoveSelected(mctx, "C:\\target\\");
    EXPECT_EQ(m.fs.calls, (std::vector<std::string>{"copy C:\\root\\a.txt > C:\\target\\a.txt",
                                                    "delete C:\\root\\a.txt",
                                                    "copy C:\\root\\b.txt > C:\\target\\b.txt"}));
    EXPECT_EQ(m.Paths(), std::vector<std::string>{"C:\\root\\b.txt"});
    EXPECT_FALSE(m.model.At(0)->selected);
    EXPECT_EQ(m.ui.status, std::vector<std::string>{"#59 b.txt"});
}

TEST(CopyMove, AMoveWhoseSourceStaysTakesItsCopyBack) {
    Fixture m({"a.txt", "b.txt"});
    // a.txt copies but its source cannot be deleted, so the move deletes the copy it made and
    // keeps the row; b.txt then moves normally.
    m.fs.undeletable.insert("C:\\root\\a.txt");
    ActionContext ctx = m.Context();
    MoveSelected(ctx, "C:\\target\\");
    EXPECT_EQ(m.fs.calls, (std::vector<std::string>{
                              "copy C:\\root\\a.txt > C:\\target\\a.txt", "delete C:\\root\\a.txt",
                              "delete C:\\target\\a.txt", "copy C:\\root\\b.txt > C:\\target\\b.txt",
                              "delete C:\\root\\b.txt"}));
    EXPECT_EQ(m.Paths(), std::vector<std::string>{"C:\\root\\a.txt"});
    EXPECT_FALSE(m.model.At(0)->selected);
    EXPECT_EQ(m.ui.status, std::vector<std::string>{"#59 a.txt"});
}

TEST(CopyMove, TargetsMustBeFullPaths) {
    // Each of these targets is refused before any file call, for move and copy alike: empty,
    // relative, a lone backslash, one with a .. step, and one with a wildcard.
    for (const char* target : {"", "relative", "\\", "C:\\t\\..\\x", "C:\\t*"}) {
        Fixture f({"a.txt"});
        ActionContext ctx = f.Context();
        MoveSelected(ctx, target);
        CopySelected(ctx, target);
        EXPECT_TRUE(f.fs.calls.empty()) << target;
        EXPECT_EQ(f.model.Size(), 1u);
    }
    Fixture f({"a.txt"});
    ActionContext ctx = f.Context();
    // A missing target folder is created, with its trailing backslash, before the copy into it.
    CopySelected(ctx, "C:\\new\\deep");
    EXPECT_EQ(f.fs.calls, (std::vector<std::string>{"mkdir C:\\new\\deep\\",
                                                    "copy C:\\root\\a.txt > C:\\new\\deep\\a.txt"}));
}

TEST(Containment, OnlyFilesInsideTheRootsReachTheOperations) {
    // Of the six rows only a.tmp counts as inside C:\root\, and the other five are refused. Two
    // lie outside, by name or through .. steps. One sits under a reparse-point folder, one carries
    // a wildcard, and C:\rootless shares only a text prefix with the root.
    Fixture f({"a.tmp", "C:\\outside\\x.tmp", "C:\\root\\linkout\\y.tmp", "C:\\root\\report_??.tmp",
               "C:\\rootless\\z.tmp", "C:\\root\\sub\\..\\..\\outside\\x.tmp"});
    // Turns linkout into a reparse point after the Fixture made it a plain folder.
    f.fs.AddFolder("C:\\root\\linkout\\", kAttrReparsePoint);
    f.fs.AddFile("C:\\root\\linkout\\y.tmp");
    ActionContext ctx = f.Context();
    DeleteSelected(ctx, DeleteMode::Disk, false, false);
    EXPECT_EQ(f.fs.calls, std::vector<std::string>{"delete C:\\root\\a.tmp"});
    EXPECT_EQ(f.guard->Refusals(), 5);
    // Refused rows stay: six rows minus a.tmp leaves five.
    EXPECT_EQ(f.model.Size(), 5u);

    // Rows with no search behind them have no roots: nothing is touched.
    Fixture none({"a.tmp"});
    // With the roots cleared, the guard built from them lets nothing through; a null cancel
    // pointer is accepted as well.
    none.model.SetRoots({});
    ContainedFileOps guard(none.fs, none.fs, none.model.Roots(), none.fold);
    ActionContext nctx{none.model, guard, none.ui, nullptr};
    DeleteSelected(nctx, DeleteMode::Recycle, false, false);
    EXPECT_TRUE(none.fs.calls.empty());
}

TEST(Containment, AFileThatReallyLiesOutsideIsRefusedForEveryOperation) {
    Fixture f({"a.tmp", "link.tmp", "nul.tmp"});
    // link.tmp resolves to a file outside the root; nul.tmp carries a Windows device name and is
    // refused with the outside text as well.
    f.fs.SetRealPath("C:\\root\\link.tmp", "C:\\outside\\precious.tmp");
    ActionContext ctx = f.Context();
    // The move takes a.tmp and refuses the other two, leaving them unselected, so the copy has
    // nothing to act on; SelectAll reselects them for each delete.
    MoveSelected(ctx, "C:\\target");
    CopySelected(ctx, "C:\\target");
    f.model.SelectAll();
    DeleteSelected(ctx, DeleteMode::Recycle, false, false);
    f.model.SelectAll();
    DeleteSelected(ctx, DeleteMode::Disk, false, false);
    EXPECT_EQ(f.fs.calls, (std::vector<std::string>{"copy C:\\root\\a.tmp > C:\\target\\a.tmp",
                                                    "delete C:\\root\\a.tmp"}));
    // Two refused files times the three actions that saw them selected (move, recycle, delete)
    // gives 6.
    EXPECT_EQ(f.guard->Refusals(), 6);  // once per file and action
    EXPECT_EQ(f.Paths(), (std::vector<std::string>{"C:\\root\\link.tmp", "C:\\root\\nul.tmp"}));
    // The row's failure says why.
    EXPECT_EQ(f.ui.status.back(), std::string(kDeleteErrorText) + " nul.tmp: " + kRefusedOutsideText);
}

// The guard looks at a plain file; by the time the action runs, its name leads outside.
// Whatever the action, nothing outside is reached and the row stays.
TEST(Containment, ANameSwappedForALinkAfterTheCheckIsNeverActedOnOutside) {
    // Each action runs on a fresh fixture whose only file has been made to lead to
    // C:\outside\precious.tmp.
    const std::function<void(ActionContext&)> actions[] = {
        [](ActionContext& c) { DeleteSelected(c, DeleteMode::Disk, false, false); },
        [](ActionContext& c) { DeleteSelected(c, DeleteMode::Recycle, false, false); },
        [](ActionContext& c) { MoveSelected(c, "C:\\target"); },
        [](ActionContext& c) { CopySelected(c, "C:\\target"); },
    };
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        SCOPED_TRACE(i);
        Fixture f({"a.tmp"});
        f.fs.AddFile("C:\\outside\\precious.tmp");
        f.fs.SwapForLink("C:\\root\\a.tmp", "C:\\outside\\precious.tmp");
        ActionContext ctx = f.Context();
        actions[i](ctx);
        // No recorded call may name anything under C:\outside, and the row must survive.
        for (const std::string& call : f.fs.calls) EXPECT_EQ(call.find("C:\\outside"), std::string::npos) << call;
        EXPECT_EQ(f.model.Size(), 1u);
    }
}

TEST(AfterAction, DestructiveCodesOnlyAfterACompletedSearch) {
    // rowsLeft and calls expected for an after-action code, given the state the search ended in.
    struct Case { int32_t code; SearchState end; std::size_t rowsLeft; std::size_t calls; };
    // Deleting, recycling and moving act only after Completed, while removing from the list and
    // copying run in any state; the unknown code 150 does nothing. Moving to temp costs four
    // calls, a copy and a delete for each of the two rows, and leaves no rows.
    const Case cases[] = {
        {kAfterDeleteFromDisk, SearchState::Completed, 0, 2},
        {kAfterDeleteFromDisk, SearchState::Examining, 2, 0},  // stopped
        {kAfterRecycle, SearchState::TooMany, 2, 0},
        {kAfterMoveToFolder, SearchState::Examining, 2, 0},
        {kAfterMoveToTemp, SearchState::Completed, 0, 4},
        {kAfterRemoveFromList, SearchState::Examining, 0, 0},
        {kAfterCopyToFolder, SearchState::TooMany, 2, 2},
        {kAfterCopyToTemp, SearchState::Examining, 2, 2},
        {150, SearchState::Completed, 2, 0},
    };
    for (const Case& c : cases) {
        // Rows start unselected: after-actions work on every row, as the delete case leaving 0
        // rows shows.
        Fixture f({"a.tmp", "b.tmp"}, false);
        f.fs.AddFolder("C:\\temp\\");
        ActionContext ctx = f.Context();
        RunAfterAction(ctx, c.code, "C:\\target\\", "C:\\temp\\", c.end);
        EXPECT_EQ(f.model.Size(), c.rowsLeft) << c.code;
        EXPECT_EQ(f.fs.calls.size(), c.calls) << c.code;
        for (const std::string& call : f.fs.calls) EXPECT_EQ(call.find("C:\\outside"), std::string::npos);
    }
}

TEST(AfterAction, WorksOnTheRowsThereWhenItStartsAndStopsWhenCancelled) {
    Fixture f({"a.tmp", "b.tmp", "c.tmp"}, false);
    // Adds a selected new.tmp row the first time a row is removed, so a row turns up while the
    // after-action runs.
    struct Refill : ResultObserver {
        ResultModel* model = nullptr;
        int removed = 0;
        void OnInserted(int, const ResultRow&) override {}
        void OnSelected(int, bool) override {}
        void OnCleared() override {}
        void OnRemoved(int) override {
            // A new row turns up (selected) while the action runs: it is not touched.
            if (++removed == 1) {
                ResultRow row;
                row.folder = "C:\\root\\";
                row.name = "new.tmp";
                row.selected = true;
                model->Add(row);
            }
        }
    } refill;
    refill.model = &f.model;
    f.model.SetObserver(&refill);
    f.fs.AddFile("C:\\root\\new.tmp");
    ActionContext ctx = f.Context();
    RunAfterAction(ctx, kAfterDeleteFromDisk, "", "", SearchState::Completed);
    // The three starting rows are deleted with three calls; new.tmp is left in place though
    // selected.
    EXPECT_EQ(f.Paths(), std::vector<std::string>{"C:\\root\\new.tmp"});
    EXPECT_EQ(f.fs.calls.size(), 3u);
    // refill is declared after f and so destroyed before it; the model must stop pointing at it
    // first.
    f.model.SetObserver(nullptr);

    Fixture c({"a.tmp", "b.tmp"});
    // With cancel already set, DeleteSelected makes no file call.
    c.cancel = true;
    ActionContext cctx = c.Context();
    DeleteSelected(cctx, DeleteMode::Disk, false, false);
    EXPECT_TRUE(c.fs.calls.empty());
}

TEST(ResultModel, CleanModeGroupsListTheirNewestFileFirst) {
    ResultModel model;
    model.Reset({});
    // Name and group pairs in the order added. Groups come out in group-number order and later
    // additions come first within each group, giving T3 T2 T1 S2 S1 H1.
    const std::pair<const char*, int> adds[] = {{"T1", 0}, {"S1", 1}, {"T2", 0}, {"H1", 2}, {"S2", 1}, {"T3", 0}};
    for (const auto& [name, group] : adds) {
        ResultRow row;
        row.name = name;
        model.Add(row, group);
    }
    std::string order;
    for (std::size_t i = 0; i < model.Size(); ++i) order += model.At(i)->name + " ";
    EXPECT_EQ(order, "T3 T2 T1 S2 S1 H1 ");
}
