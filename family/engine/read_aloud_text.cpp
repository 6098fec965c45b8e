// Reading texts: each piece of the screen becomes a sentence, so that the voice pauses between
// the prompt and each answer instead of running them together.
#include "family/engine/read_aloud_text.h"

#include <vector>

namespace family {

namespace {

// Adds `piece` to `reading` as one sentence: line breaks become spaces (the voice would not
// pause at them) and a piece that does not end a sentence gets a full stop.
void add_sentence(std::string& reading, std::string_view piece) {
    std::string sentence;
    bool space = false;
    for (char c : piece) {
        const bool blank = c == '\n' || c == '\r' || c == ' ' || c == '\t';
        if (blank) {
            space = !sentence.empty();
            continue;
        }
        if (space) sentence += ' ';
        space = false;
        sentence += c;
    }
    if (sentence.empty()) return;
    const char last = sentence.back();
    if (last != '.' && last != '?' && last != '!') sentence += '.';
    if (!reading.empty()) reading += ' ';
    reading += sentence;
}

}  // namespace

std::string question_reading(const Trial& trial, bool study_phase) {
    std::string reading;
    add_sentence(reading, trial.prompt);
    if (study_phase) {
        add_sentence(reading, trial.study_text);
        return reading;
    }
    // Picture answers show no words; their names would tell more than the screen does.
    const bool pictures = !trial.option_images.empty();
    for (std::size_t i = 0; i < trial.options.size(); ++i) {
        std::string answer = std::to_string(i + 1) + "번";
        if (!pictures && !trial.options[i].empty()) answer += ", " + trial.options[i];
        add_sentence(reading, answer);
    }
    return reading;
}

std::string study_screen_reading(const StudyScreen& screen) {
    std::string reading;
    add_sentence(reading, screen.title);
    for (const std::string& line : screen.lines) add_sentence(reading, line);
    return reading;
}

std::string message_reading(const std::string& message) {
    std::string reading;
    std::size_t start = 0;
    while (start <= message.size()) {
        const std::size_t end = message.find('\n', start);
        add_sentence(reading, std::string_view(message).substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return reading;
}

}  // namespace family
