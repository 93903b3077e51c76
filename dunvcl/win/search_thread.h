// The search thread: one search at a time, walking on its own thread, feeding the result
// rows, then showing its end and running the task's after-search action.
#pragma once

#include "core/result_actions.h"
#include "core/result_model.h"
#include "core/search_engine.h"
#include "records/cleaner_task_record.h"
#include "win/held_tree.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace dunvcl {

constexpr int kStatusMode = 0;
constexpr int kStatusFolder = 3;

// What a search shows and asks of the cleaner window.
class SearchUi {
public:
    virtual ~SearchUi() = default;
    virtual void ShowStatus(int part, const std::string& text) = 0;
    virtual void ShowCount(const std::string& text) = 0;
    // The search has ended: the Start caption and menu item come back, the tray icon
    // changes when the window is hidden.
    virtual void SearchEnded(SearchState state) = 0;
    // The task asks for the window to close once the search is done.
    virtual void CloseWhenDone() = 0;
};

// Options of a task: the record's, the junk masks of the registry and the fixed skip
// entries. Runs on the thread that starts the search.
SearchOptions OptionsForTask(const rec::CleanerTaskRecord& record, std::string_view skipText);

class SearchThread {
public:
    SearchThread();
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // False while an earlier search or its after-action is still busy.
    bool Start(SearchOptions options, ResultModel& model, SearchUi& ui, ActionUi& actionUi);
    // Ends the walk; during the after-action, leaves the remaining files alone.
    void Stop();
    void SetPaused(bool paused) { control_.paused = paused; }
    bool Paused() const { return control_.paused; }
    bool Walking() const { return control_.running; }
    // From Start until the after-action and the close request are done; destructive
    // commands wait for it.
    bool Busy() const { return busy_; }
    // The window is closing: stop, and neither act nor ask to close afterwards.
    void Close();
    // Waits for the thread while serving this thread's messages (the search sends to the
    // window's controls); false after the timeout.
    bool Wait(DWORD milliseconds);
    SearchOutcome Outcome() const { return outcome_; }
    // The roots of the last search, held since it reached them: the later actions on its
    // rows reach their files through them.
    std::shared_ptr<HeldRoots> Roots() const { return roots_; }

private:
    static DWORD WINAPI Proc(void* self);
    void Body();

    struct Run;
    std::unique_ptr<Run> run_;
    HANDLE thread_ = nullptr;
    SearchControl control_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> busy_{false};
    std::atomic<bool> walkDone_{false};
    SearchOutcome outcome_;
    std::shared_ptr<HeldRoots> roots_;
};

}  // namespace dunvcl
