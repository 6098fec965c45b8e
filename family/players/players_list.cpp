// The players list's operations and the reasons a carer is given when one is refused.
#include "family/players/players_list.h"

#include <algorithm>
#include <utility>

#include "platform/utf8_path.h"

namespace family {

namespace {

// A name as a carer speaks of the person: in quotes with 님.
std::string with_title(const std::string& name) {
    return "'" + name + "' 님";
}

}  // namespace

PlayersList::PlayersList(std::vector<Player> players, std::filesystem::path log_dir,
                         std::vector<std::string> taken_ids)
    : m_players(std::move(players)),
      m_log_dir(std::move(log_dir)),
      m_taken_ids(std::move(taken_ids)) {}

std::optional<std::size_t> PlayersList::index_of(int place) const {
    int seen = 0;
    for (std::size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].removed) continue;
        if (seen == place) return i;
        ++seen;
    }
    return std::nullopt;
}

std::optional<std::string> PlayersList::name_refusal(const std::string& name,
                                                     std::optional<std::size_t> except) const {
    if (name.empty()) return "이름을 적어 주세요.";
    for (std::size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].removed || i == except || !same_player_name(m_players[i].name, name)) {
            continue;
        }
        // Two buttons with one name would leave a player unsure which is theirs.
        return with_title(name) +
               "이 이미 목록에 있습니다. 구별할 수 있게 다르게 적어 주세요 (예: " + name + " 2).";
    }
    return std::nullopt;
}

std::optional<std::string> PlayersList::full() const {
    if (static_cast<int>(active().size()) < MAX_PLAYERS) return std::nullopt;
    return "목록에는 " + std::to_string(MAX_PLAYERS) +
           "명까지만 올릴 수 있습니다. 더 오시지 않는 분을 먼저 빼 주세요.";
}

ListOutcome PlayersList::add(std::string_view typed) {
    const std::string name = clean_player_name(typed);
    if (auto reason = full()) return {false, *reason};
    if (auto refusal = name_refusal(name, std::nullopt)) return {false, *refusal};
    m_players.push_back({next_player_id(m_players, m_taken_ids), name, false});
    return {true, with_title(name) + "을 목록에 올렸습니다."};
}

std::optional<int> PlayersList::place_of(std::string_view id) const {
    const std::vector<Player> players = active();
    for (std::size_t place = 0; place < players.size(); ++place) {
        if (players[place].id == id) return static_cast<int>(place);
    }
    return std::nullopt;
}

ListOutcome PlayersList::apply(const PlayersChange& change) {
    if (change.kind == PlayersChange::Kind::ADD) return add(change.typed);
    const std::optional<int> place = place_of(change.id);
    // Taken off the list meanwhile, elsewhere.
    if (!place)
        return {false, "목록에서 그분을 찾지 못했습니다. 다른 곳에서 목록을 바꾼 것 같습니다."};
    switch (change.kind) {
        case PlayersChange::Kind::RENAME:
            return rename(*place, change.typed);
        case PlayersChange::Kind::REMOVE:
            return remove(*place);
        case PlayersChange::Kind::MOVE:
            return move(*place, change.step);
        case PlayersChange::Kind::ADD:
            break;
    }
    return {false, ""};
}

ListOutcome PlayersList::rename(int place, std::string_view typed) {
    const std::optional<std::size_t> index = index_of(place);
    if (!index) return {false, "목록에서 그분을 찾지 못했습니다."};
    const std::string name = clean_player_name(typed);
    if (auto refusal = name_refusal(name, index)) return {false, *refusal};
    Player& player = m_players[*index];
    if (player.name == name) return {false, "이름이 그대로입니다."};
    const std::string before = player.name;
    player.name = name;
    // The id, and with it the folder of records, stays: only the name shown changes.
    return {true, "이름을 바꿨습니다: '" + before + "' → '" + name + "'."};
}

ListOutcome PlayersList::remove(int place) {
    const std::optional<std::size_t> index = index_of(place);
    if (!index) return {false, "목록에서 그분을 찾지 못했습니다."};
    Player& player = m_players[*index];
    player.removed = true;
    return {true, with_title(player.name) + "을 목록에서 뺐습니다. 기록은 지우지 않았고 " +
                      records_folder(player) + " 폴더에 그대로 있습니다."};
}

ListOutcome PlayersList::move(int place, int step) {
    const std::optional<std::size_t> index = index_of(place);
    if (!index) return {false, "목록에서 그분을 찾지 못했습니다."};
    const std::optional<std::size_t> other = index_of(place + step);
    if (place + step < 0 || !other) {
        return {false, step < 0 ? "이미 맨 위에 있습니다." : "이미 맨 아래에 있습니다."};
    }
    // Removed players between the two keep their rows where they are.
    std::swap(m_players[*index], m_players[*other]);
    return {true, ""};
}

std::string PlayersList::records_folder(const Player& player) const {
    return platform::utf8_of(player_log_dir(m_log_dir, player));
}

std::vector<std::string> ids_in_text(std::string_view text) {
    std::vector<std::string> ids;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != 'p' && text[at] != 'P') continue;
        std::size_t end = at + 1;
        while (end < text.size() && digit(text[end])) ++end;
        // "P0007" typed by hand names the folder p0007 on a system that ignores case.
        std::string id(1, 'p');
        id.append(text.substr(at + 1, end - at - 1));
        if (is_player_id(id)) ids.push_back(std::move(id));
        at = end - 1;
    }
    return ids;
}

}  // namespace family
