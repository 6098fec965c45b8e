// The carer's operations on the players list: add, rename, remove and reorder, each refused with
// a Korean reason a carer can act on. Pure logic over the list; the caller saves it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/players/players_file.h"

namespace family {

// What an operation did: the list changed, or it was refused and `message` says why. A removal
// that went through says in `message` where the player's records stay.
struct ListOutcome {
    bool changed = false;
    std::string message;
};

// One change a carer asks for, naming the player by id, so that it can be made again on the list
// as the file holds it when it is written (another copy of the game, or a person, may have
// changed the list since it was shown).
struct PlayersChange {
    enum class Kind { ADD, RENAME, REMOVE, MOVE };
    Kind kind = Kind::ADD;
    std::string id;     // the player's (not for ADD)
    std::string typed;  // the name as typed (ADD and RENAME)
    int step = 0;       // MOVE: -1 up, +1 down

    friend bool operator==(const PlayersChange&, const PlayersChange&) = default;
};

class PlayersList {
public:
    // `players` as read from the file (removed ones included); `taken_ids` folder names met in
    // `log_dir`, never handed out again.
    PlayersList(std::vector<Player> players, std::filesystem::path log_dir,
                std::vector<std::string> taken_ids = {});

    // The same list's place (its folder and the ids taken) with `players` on it.
    PlayersList with_players(std::vector<Player> players) const {
        return PlayersList(std::move(players), m_log_dir, m_taken_ids);
    }

    // Every player, removed ones included, in the carer's order: what the players file holds.
    const std::vector<Player>& all() const { return m_players; }
    // The players on the list, in order; the operations below name them by place in this list.
    std::vector<Player> active() const { return active_players(m_players); }

    // Why no player can be added now (the list is full), if so.
    std::optional<std::string> full() const;
    // A new player at the end of the list. The new player's id is the last of all() on success.
    ListOutcome add(std::string_view typed);
    ListOutcome rename(int place, std::string_view typed);
    // Marks the player removed; the row, the name and the folder of records stay.
    ListOutcome remove(int place);
    // One place up (step -1) or down (+1) among the active players.
    ListOutcome move(int place, int step);
    // `change` made on this list; refused with the reason when the player it names is not on the
    // list any more or the name is now another's.
    ListOutcome apply(const PlayersChange& change);
    // The place among active() of the player with `id`, none when they are not on the list.
    std::optional<int> place_of(std::string_view id) const;

    // Where a player's records are kept, as a carer would look for them.
    std::string records_folder(const Player& player) const;

private:
    // The index in m_players of the active player at `place`, none when there is none.
    std::optional<std::size_t> index_of(int place) const;
    // Why `name` cannot be used for a player other than the one at `except` (an index), if it
    // cannot.
    std::optional<std::string> name_refusal(const std::string& name,
                                            std::optional<std::size_t> except) const;

    std::vector<Player> m_players;
    std::filesystem::path m_log_dir;
    std::vector<std::string> m_taken_ids;
};

// The ids in any text: every "p" or "P" followed by digits that has an id's form, wherever it
// stands (a row the reader did not understand, a kept copy of an old list), so that a new id
// never takes one that somebody may still be known by.
std::vector<std::string> ids_in_text(std::string_view text);

}  // namespace family
