/*
 * Runs one search at a time on a worker thread. Start resets the shared flags and the result
 * model, then starts Body, which walks through RunSearch, feeds rows and progress through RowSink,
 * records the outcome, shows the end and runs the after-action through contained file ops. Stop,
 * Close and the destructor reach the worker only through the atomics and the SearchControl. busy_
 * stays set until the after-action is done, so a new Start cannot overlap a search or its
 * after-action.
 */
#include "win/search_thread.h"

#include "core/paths.h"
#include "core/task_options.h"
#include "win/cleaner_texts.h"
#include "win/win_dir_source.h"
#include "win/win_file_ops.h"

#include <array>

namespace dunvcl {
namespace {

constexpr int kMsgModeClean = 1002;
constexpr int kMsgModeSearch = 1003;

// The return after the switch gives a state outside the four cases the same text as Examining.
int EndMessage(SearchState state) {
    switch (state) {
        case SearchState::Completed: return 62;
        case SearchState::Walking: return 63;
        case SearchState::TooMany: return 64;
        case SearchState::Examining: return 67;
    }
    return 67;
}

// The end message, and what the walk had to pass over.
std::string EndText(const SearchOutcome& outcome) {
    std::string text = LocalText(EndMessage(outcome.state));
    // Each skip count is appended only when nonzero; with 3 skipped names and 0 long ones, only ";
    // 3" and the names text are added.
    if (outcome.skippedNames > 0)
        text += "; " + std::to_string(outcome.skippedNames) + kSkippedNamesText;
    if (outcome.skippedLong > 0)
        text += "; " + std::to_string(outcome.skippedLong) + kSkippedLongText;
    return text;
}

FileTime64 LocalToUtc(FileTime64 local) {
    // The 64-bit value is split into its low and high 32-bit halves; if the conversion fails, the
    // local value comes back unchanged.
    FILETIME in{static_cast<DWORD>(local), static_cast<DWORD>(local >> 32)};
    FILETIME out{};
    if (!LocalFileTimeToFileTime(&in, &out)) return local;
    return (static_cast<uint64_t>(out.dwHighDateTime) << 32) | out.dwLowDateTime;
}

std::string TempFolder() {
    char path[MAX_PATH + 1] = {};
    // A return of 0 means failure, and one of MAX_PATH or more means the buffer was too small;
    // both give an empty string rather than a cut-off path.
    const DWORD n = GetTempPathA(MAX_PATH, path);
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

// Rows into the model, progress into the window.
class RowSink : public SearchSink {
public:
    RowSink(int32_t mode, ResultModel& model, SearchUi& ui) : mode_(mode), model_(model), ui_(ui) {
        // The category type texts are looked up once, so each found row only copies a string.
        for (int c = 0; c < kCategoryCount; ++c) types_[c] = LocalText(CategoryTypeMessage(static_cast<CleanCategory>(c)));
    }
    void OnFolder(const std::string& folder) override { ui_.ShowStatus(kStatusFolder, folder); }
    void OnRoot(const std::string& root) override { model_.AddRoot(root); }
    void OnFound(const FoundFile& file, uint64_t count, uint64_t total) override {
        ResultRow row;
        row.folder = file.folder;
        row.name = file.entry.name;
        // Only in clean mode, and only with a category index inside the table, does the row take
        // the category's text and index; otherwise it takes the name's extension and -1.
        const bool clean = mode_ == kModeClean && file.category >= 0 && file.category < kCategoryCount;
        row.type = clean ? types_[file.category] : ExtensionWithDot(file.entry.name);
        row.size = file.entry.size;
        row.attributes = file.entry.attributes;
        row.created = file.entry.created;
        row.written = file.entry.written;
        row.accessed = file.entry.accessed;
        model_.Add(row, clean ? file.category : -1);
        // The size is total / 1024, truncated, so a total of 2047 bytes shows as 1.
        ui_.ShowCount(kCountLabelFound + std::to_string(count) + kCountLabelSize + std::to_string(total / 1024) +
                      kCountLabelUnit);
    }

private:
    int32_t mode_;
    ResultModel& model_;
    SearchUi& ui_;
    std::array<std::string, kCategoryCount> types_;
};

}  // namespace

// Body reads this on the worker thread; Start replaces it only after waiting for any earlier
// thread to end.
struct SearchThread::Run {
    SearchOptions options;
    ResultModel* model;
    SearchUi* ui;
    ActionUi* actionUi;
    FoldTable fold = SystemFold();
};

SearchOptions OptionsForTask(const rec::CleanerTaskRecord& record, std::string_view skipText) {
    // Static, so it is built once and outlives every env made from it.
    static const FoldTable fold = SystemFold();
    OptionsEnvironment env{fold};
    env.junkMasks = ReadJunkMasks();
    env.fixedSkip = FixedSkipEntries();
    env.localToUtc = LocalToUtc;
    return OptionsFromRecord(record, skipText, env);
}

SearchThread::SearchThread() = default;

SearchThread::~SearchThread() {
    if (thread_ == nullptr) return;
    // Close comes first, so the worker skips the after-action and the close request; then it has
    // ten seconds while this thread's messages are served.
    Close();
    if (!Wait(10000)) {
        // Last resort only: a thread killed inside the heap would hang the host later.
        TerminateThread(thread_, 1);
        WaitForSingleObject(thread_, 2000);
    }
    CloseHandle(thread_);
}

bool SearchThread::Start(SearchOptions options, ResultModel& model, SearchUi& ui, ActionUi& actionUi) {
    // busy_ is cleared only near the end of Body, so a Start during a search or its after-action
    // returns false.
    if (busy_) return false;
    if (thread_ != nullptr) {
        // It has cleared busy_ and may still be asking the window to close: serve it.
        Wait(INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    run_ = std::make_unique<Run>();
    run_->options = std::move(options);
    run_->model = &model;
    run_->ui = &ui;
    run_->actionUi = &actionUi;
    // Every flag is reset before the thread exists, so the worker never sees values left from the
    // last run.
    control_.running = true;
    control_.paused = false;
    cancel_ = false;
    closing_ = false;
    walkDone_ = false;
    busy_ = true;
    outcome_ = SearchOutcome{};
    // Each run gets fresh held roots; the earlier set lives on for any holder of a Roots() copy.
    roots_ = std::make_shared<HeldRoots>();
    model.Reset({});
    ui.ShowStatus(kStatusMode, LocalText(run_->options.mode == kModeClean ? kMsgModeClean : kMsgModeSearch));
    DWORD id = 0;
    thread_ = CreateThread(nullptr, 0, Proc, this, 0, &id);
    if (thread_ == nullptr) {
        // Clearing these lets a later Start try again.
        busy_ = false;
        control_.running = false;
        return false;
    }
    SetThreadPriority(thread_, THREAD_PRIORITY_ABOVE_NORMAL);
    return true;
}

void SearchThread::Stop() {
    // During the walk Stop ends it and the after-action still follows (only the
    // destructive codes wait for a completed search); during the after-action it
    // leaves the remaining files alone.
    if (walkDone_) cancel_ = true;
    control_.running = false;
}

void SearchThread::Close() {
    closing_ = true;
    cancel_ = true;
    // cancel_ is set as well, so an after-action already under way stops too; paused is cleared so
    // a paused walk is not left waiting.
    control_.running = false;
    control_.paused = false;
}

bool SearchThread::Wait(DWORD milliseconds) {
    if (thread_ == nullptr) return true;
    const DWORD start = GetTickCount();
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
        const DWORD waited = GetTickCount() - start;
        if (waited >= milliseconds) break;
        const DWORD r = MsgWaitForMultipleObjects(1, &thread_, FALSE, milliseconds - waited, QS_ALLINPUT);
        // Any result other than "messages waiting" (thread ended, timeout, failure) ends the loop;
        // the check below decides the answer.
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is held back rather than acted on, so this thread's messages keep being
            // served until the worker ends.
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    const bool ended = WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0;
    // The caller's message loop still has to see its end.
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return ended;
}

DWORD WINAPI SearchThread::Proc(void* self) {
    static_cast<SearchThread*>(self)->Body();
    return 0;
}

void SearchThread::Body() {
    Run& run = *run_;
    Win32DirSource source(*roots_);
    Win32PathProbe probe;
    SearchEnvironment env{source, probe, run.fold, [] { Sleep(100); }};
    RowSink sink(run.options.mode, *run.model, *run.ui);
    const SearchOutcome outcome = RunSearch(run.options, env, control_, sink);
    outcome_ = outcome;
    // From here on Stop sets cancel_, which stops the remaining after-action files instead of the
    // finished walk.
    walkDone_ = true;
    // Later actions on these rows stay inside the roots this search walked.
    run.model->SetRoots(outcome.roots);
    control_.running = false;
    if (!closing_) {
        run.ui->ShowStatus(kStatusFolder, EndText(outcome));
        run.ui->SearchEnded(outcome.state);
    }
    if (!closing_ && run.options.afterActionOn) {
        // Win32FileOps pins the roots this walk held, and ContainedFileOps keeps every action
        // inside the outcome's roots.
        Win32FileOps files(roots_);
        ContainedFileOps guarded(files, probe, outcome.roots, run.fold);
        ActionContext ctx{*run.model, guarded, *run.actionUi, &cancel_};
        RunAfterAction(ctx, run.options.afterAction, run.options.afterFolder, TempFolder(), outcome.state);
    }
    const bool close = !closing_ && run.options.closeWhenDone;
    // busy_ is cleared before the close request, which is why Start still waits on thread_ before
    // reusing it.
    busy_ = false;
    if (close) run.ui->CloseWhenDone();
}

}  // namespace dunvcl
