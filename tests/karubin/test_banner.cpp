// The start-up banner: title, subtitle and platform between two rules.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "karubin/banner.h"

namespace {

TEST(BannerTest, FiveLinesWithTitleSubtitleAndPlatform) {
    std::ostringstream out;
    karubin::print_banner(out);
    const std::string rule(60, '=');
    EXPECT_EQ(out.str(), rule + "\n카루빈\n속담을 보고 그 속뜻을 골라 보세요.\n" + rule +
                             "\n현재 플랫폼: Linux\n");
}

}  // namespace
