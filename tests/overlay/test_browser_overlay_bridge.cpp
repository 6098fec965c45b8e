// The page bridge wrapper: when the state is sent, what consumeAction() values mean, and that a
// missing or failing page never reaches the game.
#include <gtest/gtest.h>

#include "family/overlay/browser_overlay_bridge.h"
#include "family/overlay/overlay_json.h"
#include "tests/support/fake_page.h"

namespace {

using family::BrowserOverlayBridge;
using family::OverlayPayload;
using test_support::FakePage;

OverlayPayload payload_with_toast(const std::string& toast) {
    OverlayPayload payload;
    payload.hudVisible = true;
    payload.toastText = toast;
    return payload;
}

TEST(BrowserOverlayBridge, SendsOnlyWhenTheTextDiffersFromTheLastSent) {
    FakePage page;
    BrowserOverlayBridge bridge(&page);
    const OverlayPayload a = payload_with_toast("정답");
    const OverlayPayload b = payload_with_toast("");
    for (const OverlayPayload* p : {&a, &a, &b, &a}) bridge.sync(*p);
    ASSERT_EQ(page.sent.size(), 3u);
    EXPECT_EQ(page.sent[0], family::encode_payload(a));
    EXPECT_EQ(page.sent[1], family::encode_payload(b));
    EXPECT_EQ(page.sent[2], family::encode_payload(a));
    EXPECT_EQ(bridge.last_sent(), family::encode_payload(a));
}

TEST(BrowserOverlayBridge, FirstFrameAfterThePageInstallsItsBridgeSends) {
    FakePage page;
    page.bridge_installed = false;
    BrowserOverlayBridge bridge(&page);
    const OverlayPayload a = payload_with_toast("x");
    bridge.sync(a);
    bridge.sync(a);
    EXPECT_TRUE(page.sent.empty());
    EXPECT_FALSE(bridge.last_sent().has_value());
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    bridge.focus();
    EXPECT_EQ(page.consume_calls + page.focus_calls, 0);

    page.bridge_installed = true;
    bridge.sync(a);
    bridge.sync(a);
    EXPECT_EQ(page.sent.size(), 1u);
}

TEST(BrowserOverlayBridge, NoPageAtAllIsHarmless) {
    BrowserOverlayBridge bridge(nullptr);
    bridge.sync(payload_with_toast("x"));
    bridge.focus();
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_FALSE(bridge.last_sent().has_value());
}

TEST(BrowserOverlayBridge, FailedSetStateIsNotRetriedForTheSameState) {
    FakePage page;
    page.fail_calls = true;
    BrowserOverlayBridge bridge(&page);
    const OverlayPayload a = payload_with_toast("a");
    const OverlayPayload b = payload_with_toast("b");
    bridge.sync(a);
    bridge.sync(a);
    EXPECT_EQ(page.sent.size(), 1u);
    page.fail_calls = false;
    bridge.sync(a);
    bridge.sync(b);
    ASSERT_EQ(page.sent.size(), 2u);
    EXPECT_EQ(page.sent[1], family::encode_payload(b));
}

TEST(BrowserOverlayBridge, ConsumeActionValues) {
    struct Case {
        core::PageValue value;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {std::monostate{}, std::nullopt},
        {std::string(), std::nullopt},
        {false, std::nullopt},
        {0.0, std::nullopt},
        {-0.0, std::nullopt},
        {std::string("start"), "start"},
        {std::string("0"), "0"},
        {7.0, "7"},
        {-3.0, "-3"},
        {2.5, "2.5"},
        {true, "true"},
    };
    for (const Case& c : cases) {
        FakePage page;
        page.actions.push_back(c.value);
        BrowserOverlayBridge bridge(&page);
        EXPECT_EQ(bridge.consume_action(), c.expected) << c.value.index();
        EXPECT_EQ(page.consume_calls, 1);
    }
}

TEST(BrowserOverlayBridge, FetchesOneActionPerCall) {
    FakePage page;
    page.actions = {std::string("start"), std::string("menu")};
    BrowserOverlayBridge bridge(&page);
    EXPECT_EQ(bridge.consume_action(), "start");
    EXPECT_EQ(page.actions.size(), 1u);
    EXPECT_EQ(bridge.consume_action(), "menu");
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
}

TEST(BrowserOverlayBridge, FailingPageCallsAreSwallowed) {
    FakePage page;
    page.fail_calls = true;
    page.actions.push_back(std::string("start"));
    BrowserOverlayBridge bridge(&page);
    EXPECT_EQ(bridge.consume_action(), std::nullopt);
    EXPECT_NO_THROW(bridge.focus());
    EXPECT_EQ(page.focus_calls, 1);
}

}  // namespace
