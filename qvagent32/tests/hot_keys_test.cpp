// Registration of the agent's own keys and the task keys, checked by trying to take
// the same combinations from another registration.
#include "hot_keys.h"

#include <gtest/gtest.h>

#include <string>

using namespace agent;
using namespace agent::hotkeys;

namespace {

// Registers the combination under id 0xBFFD for the calling thread and gives it back at once. A
// failure means any holder has it, not just the agent.
bool CombinationFree(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0xBFFD, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0xBFFD);
    return true;
}

// Returns 0 when no global atom with that name exists.
ATOM Named(const std::string& suffix) { return GlobalFindAtomA((std::string(kAtomPrefix) + suffix).c_str()); }

class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateWindowExA(0, "STATIC", "hot keys test", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        // Switches on the 13 option bytes 756 to 768, one per fixed key, so all of them register
        // unless a test turns some off.
        for (std::size_t offset = 756; offset <= 768; ++offset) options_.SetByte(offset, 1);
    }
    void TearDown() override {
        // Both sets are released after every test, because hot keys and atoms are global and would
        // otherwise block the next test.
        UnregisterFixedKeys(window_);
        UnregisterTaskKeys(window_);
        DestroyWindow(window_);
    }
    HWND window_ = nullptr;
    AgentOptions options_;
};

TEST_F(HotKeysTest, OwnKeysAreRegisteredInTheirOrderUnderNumberedAtoms) {
    RegisterFixedKeys(window_, options_);
    const std::string order = kFixedKeyRegisterOrder;
    ASSERT_EQ(FixedKeyIds().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Ids are the atoms named by 1-based position in the register order, "1" for the first
        // letter and so on.
        EXPECT_EQ(FixedKeyIds()[i], Named(std::to_string(i + 1))) << i;
        EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_ALT, order[i])) << order[i];
    }
    // Each atom belongs to its letter: giving one id back frees exactly that letter.
    UnregisterHotKey(window_, FixedKeyIds()[4]);
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'G'));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_ALT, 'X'));

    UnregisterFixedKeys(window_);
    EXPECT_TRUE(FixedKeyIds().empty());
    for (char letter : order) EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, letter)) << letter;
}

TEST_F(HotKeysTest, AKeySwitchedOffRenumbersTheKeysAfterIt) {
    options_.SetByte(758, 0);  // W, the first in order
    options_.SetByte(767, 0);  // F
    RegisterFixedKeys(window_, options_);
    // Thirteen switches minus the two turned off leave 11 keys. The numbering closes up the gaps,
    // so atom "1" goes to Y instead of W.
    ASSERT_EQ(FixedKeyIds().size(), 11u);
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'W'));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'F'));
    // Atom 1 is now Y's.
    UnregisterHotKey(window_, Named("1"));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'Y'));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_ALT, 'Z'));
    EXPECT_FALSE(FixedKeyOn(options_, 'W'));
    EXPECT_TRUE(FixedKeyOn(options_, 'V'));
}

TEST_F(HotKeysTest, TheAllKeysSwitchRegistersNothing) {
    // The all-keys switch overrides the per-key bytes, so FixedKeyOn is false for every letter and
    // neither list registers anything.
    options_.SetByte(kAllHotKeysOff, 1);
    AgentTaskEntry task;
    // 3 is MOD_ALT | MOD_CONTROL.
    task.HotKeyModifiers = 3;
    task.HotKeyKey = 'K';
    RegisterFixedKeys(window_, options_);
    RegisterTaskKeys(window_, {task}, options_);
    EXPECT_TRUE(FixedKeyIds().empty());
    EXPECT_TRUE(TaskKeyIds().empty());
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'W'));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'K'));
    for (char letter : std::string(kFixedKeyOptionOrder)) EXPECT_FALSE(FixedKeyOn(options_, letter));
}

TEST_F(HotKeysTest, TaskKeysFollowEveryLoadAndADuplicateFailsQuietly) {
    std::vector<AgentTaskEntry> tasks(4);
    tasks[1].HotKeyModifiers = MOD_CONTROL | MOD_ALT;
    tasks[1].HotKeyKey = 'K';
    tasks[2].HotKeyModifiers = MOD_CONTROL | MOD_SHIFT;
    tasks[2].HotKeyKey = 'K';
    tasks[3] = tasks[1];  // the same combination: its registration fails, its id stays
    RegisterTaskKeys(window_, tasks, options_);
    // Three of the four tasks carry a key. Their ids are numbered task0 to task2 in list order,
    // including the duplicate whose registration failed.
    ASSERT_EQ(TaskKeyIds().size(), 3u);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(TaskKeyIds()[n], Named("task" + std::to_string(n)));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_ALT, 'K'));
    EXPECT_FALSE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'K'));

    // The next load gives the old keys back.
    tasks.resize(2);
    // A new load first gives back every old task key. A task without a key gets no id, which
    // leaves the list empty.
    RegisterTaskKeys(window_, {tasks[0]}, options_);
    EXPECT_TRUE(TaskKeyIds().empty());
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_ALT, 'K'));
    EXPECT_TRUE(CombinationFree(MOD_CONTROL | MOD_SHIFT, 'K'));
}

}  // namespace
