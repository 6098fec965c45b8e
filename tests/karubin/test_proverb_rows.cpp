// The larger proverb bank's table, made from its data files at build time: it holds every row
// of those files as written, the built-in 40 in bank order, and proverbs of one meaning group
// never share a text, so that one can never be offered as another's answer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "karubin/proverb_rows.h"

namespace karubin {
namespace {

// The tab-separated rows of a data file, without its header line.
std::vector<std::vector<std::string>> data_rows(const std::string& name) {
    std::ifstream file(std::string(KARUBIN_PROVERB_DATA_DIR) + "/" + name);
    EXPECT_TRUE(file.is_open()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

TEST(ProverbRows, HoldEveryRowOfTheDataFilesInTheirOrder) {
    const auto base = data_rows("base_groups.tsv");
    ASSERT_EQ(base.size(), BASE_PROVERB_ROWS.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        const ProverbRow& row = BASE_PROVERB_ROWS[i];
        ASSERT_EQ(base[i].size(), 3u) << i;
        EXPECT_EQ(row.entry.proverb, PROVERBS[i].proverb);
        EXPECT_EQ(row.entry.meaning, PROVERBS[i].meaning);
        EXPECT_EQ(row.entry.literal, PROVERBS[i].literal);
        EXPECT_EQ(base[i][0], row.entry.proverb);
        EXPECT_EQ(base[i][1], std::to_string(row.tier));
        EXPECT_EQ(base[i][2], row.group);
    }

    const auto more = data_rows("more_proverbs.tsv");
    ASSERT_EQ(more.size(), MORE_PROVERB_ROWS.size());
    EXPECT_GE(MORE_PROVERB_ROWS.size(), 260u);
    for (std::size_t i = 0; i < more.size(); ++i) {
        const ProverbRow& row = MORE_PROVERB_ROWS[i];
        const std::vector<std::string> expected{
            std::string(row.entry.proverb), std::string(row.entry.meaning),
            std::string(row.entry.literal), std::to_string(row.tier), std::string(row.group)};
        EXPECT_EQ(more[i], expected) << "row " << i + 1;
    }
}

TEST(ProverbRows, NoTwoProverbsOfOneMeaningGroupShareAText) {
    std::map<std::string_view, std::set<std::string_view>> texts_by_group;
    std::map<std::string_view, int> members;
    std::set<int> tiers;
    const auto collect = [&](const auto& rows) {
        for (const ProverbRow& row : rows) {
            EXPECT_FALSE(row.group.empty()) << row.entry.proverb;
            tiers.insert(row.tier);
            ++members[row.group];
            std::set<std::string_view>& texts = texts_by_group[row.group];
            for (const std::string_view text :
                 {row.entry.proverb, row.entry.meaning, row.entry.literal}) {
                EXPECT_TRUE(texts.insert(text).second)
                    << "group " << row.group << " has \"" << text << "\" twice";
            }
        }
    };
    collect(BASE_PROVERB_ROWS);
    collect(MORE_PROVERB_ROWS);
    EXPECT_EQ(tiers, (std::set<int>{1, 2, 3}));
    // Groups join proverbs of nearly one meaning, the built-in ones among them.
    EXPECT_GE(members["reciprocity"], 2);
    EXPECT_GE(members["small_grows_big"], 2);
}

}  // namespace
}  // namespace karubin
