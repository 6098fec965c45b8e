// The proverb bank and the level manager: five distinct proverbs per level, each made into a
// meaning question (maybe offering its literal reading) or a reverse question.
#include "karubin/levels.h"

#include <algorithm>
#include <array>

namespace karubin {

const std::array<ProverbEntry, 40> PROVERBS{{
    {"가는 말이 고와야 오는 말이 곱다", "내가 남에게 잘해야 남도 나에게 잘한다",
     "말이 예뻐야 새끼 말도 예쁘다"},
    {"개구리 올챙이 적 생각 못 한다", "형편이 나아지면 어려웠던 때를 잊는다",
     "개구리는 올챙이 시절 기억이 없다"},
    {"등잔 밑이 어둡다", "가까이 있는 것을 오히려 잘 모른다", "등잔 아래에는 그림자가 져서 어둡다"},
    {"티끌 모아 태산", "작은 것도 모으면 크게 된다", "먼지를 쓸어 모으면 산더미가 된다"},
    {"소 잃고 외양간 고친다", "일이 잘못된 뒤에야 뒤늦게 손을 쓴다",
     "소가 없어지면 외양간을 수리한다"},
    {"낮말은 새가 듣고 밤말은 쥐가 듣는다", "말은 언제 어디서나 조심해야 한다",
     "새와 쥐는 사람보다 귀가 밝다"},
    {"우물 안 개구리", "넓은 세상을 모르고 제가 아는 것만 안다", "개구리가 우물 속에서 살고 있다"},
    {"원숭이도 나무에서 떨어진다", "잘하는 사람도 가끔 실수할 때가 있다",
     "원숭이는 나무를 잘 타지 못한다"},
    {"백지장도 맞들면 낫다", "쉬운 일도 함께하면 훨씬 수월하다",
     "종이는 둘이 들어야 찢어지지 않는다"},
    {"발 없는 말이 천 리 간다", "소문은 순식간에 멀리 퍼진다", "말은 발이 없어도 빨리 달린다"},
    {"세 살 버릇 여든까지 간다", "어려서 든 버릇은 늙어서도 고치기 어렵다",
     "세 살 아이가 여든 살까지 산다"},
    {"목마른 사람이 우물 판다", "급한 사람이 먼저 나서서 일을 한다",
     "목이 마르면 물을 마셔야 한다"},
    {"호랑이도 제 말 하면 온다", "남의 이야기를 하면 그 사람이 나타난다",
     "호랑이는 사람 말을 알아듣는다"},
    {"가는 날이 장날", "가려던 날에 뜻밖의 일이 겹친다", "장이 서는 날에 맞춰 길을 떠난다"},
    {"미운 놈 떡 하나 더 준다", "미울수록 오히려 더 잘 대해 준다",
     "미운 사람에게는 떡을 나눠 준다"},
    {"남의 떡이 커 보인다", "남이 가진 것이 더 좋아 보인다", "떡은 남이 만든 것이 더 크다"},
    {"빈 수레가 요란하다", "아는 것 없는 사람이 더 떠들썩하다", "수레는 비어야 소리가 크게 난다"},
    {"시작이 반이다", "시작만 해도 이미 반은 이룬 셈이다", "반쯤 해 놓으면 시작한 것이 된다"},
    {"열 번 찍어 안 넘어가는 나무 없다", "꾸준히 애쓰면 결국 이루어 낸다",
     "나무는 열 번 찍으면 반드시 넘어간다"},
    {"아니 땐 굴뚝에 연기 날까", "까닭 없이 소문이 나지는 않는다", "굴뚝은 불을 때야 연기가 난다"},
    {"산 넘어 산", "어려운 일이 자꾸 이어서 닥친다", "산을 넘으면 뒤에 또 산이 있다"},
    {"바늘 도둑이 소도둑 된다", "작은 나쁜 버릇이 큰 잘못으로 커진다",
     "바늘을 훔친 사람이 소도 훔친다"},
    {"돌다리도 두들겨 보고 건너라", "잘 아는 일도 조심해서 해야 한다",
     "돌다리는 두드리면 더 튼튼해진다"},
    {"하늘의 별 따기", "몹시 이루기 어려운 일이다", "하늘에 올라가 별을 따 온다"},
    {"배보다 배꼽이 크다", "곁딸린 것이 본래 것보다 더 크다", "사람의 배꼽이 배보다 크다"},
    {"뛰는 놈 위에 나는 놈 있다", "아무리 잘해도 더 잘하는 사람이 있다",
     "뛰는 것보다 나는 것이 더 빠르다"},
    {"될성부른 나무는 떡잎부터 알아본다", "잘될 사람은 어릴 때부터 남다르다",
     "떡잎을 보면 무슨 나무인지 안다"},
    {"서당 개 삼 년이면 풍월을 읊는다", "오래 보고 들으면 저절로 익히게 된다",
     "개도 삼 년이 지나면 글을 읽는다"},
    {"언 발에 오줌 누기", "잠깐 나아질 뿐 곧 더 나빠진다", "언 발은 따뜻하게 녹여야 한다"},
    {"사공이 많으면 배가 산으로 간다", "나서는 사람이 많으면 일이 엉뚱해진다",
     "사공이 많으면 배가 더 빨리 간다"},
    {"콩 심은 데 콩 나고 팥 심은 데 팥 난다", "뿌린 대로 거두게 된다",
     "콩과 팥은 같이 심으면 안 된다"},
    {"웃는 낯에 침 못 뱉는다", "웃는 사람에게는 모질게 대하기 어렵다",
     "웃을 때에는 침이 나오지 않는다"},
    {"급할수록 돌아가라", "급할 때일수록 차분히 해야 한다", "급하면 길을 돌아가는 것이 빠르다"},
    {"고래 싸움에 새우 등 터진다", "힘센 이들 다툼에 약한 이가 다친다",
     "고래는 새우를 잡아먹고 산다"},
    {"천 리 길도 한 걸음부터", "큰일도 작은 시작에서 비롯된다",
     "천 리를 가려면 첫걸음이 커야 한다"},
    {"믿는 도끼에 발등 찍힌다", "믿던 사람에게 오히려 해를 입는다",
     "도끼를 쓸 때는 발을 조심해야 한다"},
    {"낫 놓고 기역 자도 모른다", "아주 쉬운 것조차 모를 만큼 아는 것이 없다",
     "낫은 기역 자와 비슷하게 생겼다"},
    {"가재는 게 편", "비슷한 처지끼리 서로 편을 든다", "가재와 게는 같은 곳에 산다"},
    {"무소식이 희소식", "소식이 없으면 잘 지내고 있는 것이다", "소식이 없으면 걱정해야 한다"},
    {"우물에 가 숭늉 찾는다", "순서를 건너뛰고 너무 급하게 군다", "우물에서는 숭늉을 뜰 수 없다"},
}};

namespace {

std::vector<std::string> column(std::string_view ProverbEntry::*field) {
    std::vector<std::string> texts;
    texts.reserve(PROVERBS.size());
    for (const ProverbEntry& entry : PROVERBS) {
        texts.emplace_back(entry.*field);
    }
    return texts;
}

// The bank's texts of one column, in bank order, without one of them.
std::vector<std::string> all_except(const std::vector<std::string>& texts,
                                    std::string_view excluded) {
    std::vector<std::string> rest;
    rest.reserve(texts.size());
    for (const std::string& text : texts) {
        if (text != excluded) {
            rest.push_back(text);
        }
    }
    return rest;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The right option's position and every option's kind are fixed here, once; a question never
// changes afterwards.
family::Trial make_trial(std::string_view kind, std::string_view proverb, std::string prompt,
                         std::string answer, std::string_view literal,
                         std::vector<std::string> options) {
    family::Trial trial;
    trial.kind = kind;
    trial.item = proverb;
    const auto found = std::find(options.begin(), options.end(), answer);
    trial.correct_index = found == options.end() ? -1 : static_cast<int>(found - options.begin());
    for (const std::string& option : options) {
        trial.option_kinds.emplace_back(option == answer                        ? "correct"
                                        : !literal.empty() && option == literal ? "literal"
                                                                                : "other");
    }
    trial.prompt = std::move(prompt);
    trial.answer = std::move(answer);
    trial.options = std::move(options);
    return trial;
}

}  // namespace

const std::vector<std::string>& ALL_PROVERBS() {
    static const std::vector<std::string> texts = column(&ProverbEntry::proverb);
    return texts;
}

const std::vector<std::string>& ALL_MEANINGS() {
    static const std::vector<std::string> texts = column(&ProverbEntry::meaning);
    return texts;
}

namespace {

family::Trial meaning_trial(const ProverbEntry& entry, const LevelConfig& config,
                            family::QuestionRandom& random) {
    std::vector<std::string> options{std::string(entry.meaning)};
    // Drawn even when the ratio is 1.0, so every meaning question consumes the same draws.
    if (uniform_draw(random) < config.literal_ratio) {
        options.emplace_back(entry.literal);
    }
    std::vector<std::string> others = all_except(ALL_MEANINGS(), entry.meaning);
    shuffle_in_place(others, random);
    for (std::string& text : others) {
        if (options.size() >= static_cast<std::size_t>(OPTION_COUNT)) {
            break;
        }
        if (!contains(options, text)) {
            options.push_back(std::move(text));
        }
    }
    shuffle_in_place(options, random);
    return make_trial("meaning", entry.proverb, std::string(entry.proverb),
                      std::string(entry.meaning), entry.literal, std::move(options));
}

family::Trial reverse_trial(const ProverbEntry& entry, family::QuestionRandom& random) {
    std::vector<std::string> options{std::string(entry.proverb)};
    std::vector<std::string> others = all_except(ALL_PROVERBS(), entry.proverb);
    shuffle_in_place(others, random);
    for (std::size_t i = 0; options.size() < static_cast<std::size_t>(OPTION_COUNT); ++i) {
        options.push_back(std::move(others[i]));
    }
    shuffle_in_place(options, random);
    std::string prompt = std::string(REVERSE_PROMPT) + "\n" + std::string(entry.meaning);
    // A proverb is never its own literal reading, so no option is "literal" here.
    return make_trial("reverse", entry.proverb, std::move(prompt), std::string(entry.proverb), {},
                      std::move(options));
}

}  // namespace

std::vector<family::Trial> LevelManager::level_trials(int level_index,
                                                      family::QuestionRandom& random) const {
    const LevelConfig config = get_level_config(level_index);
    const std::vector<ProverbEntry> bank(PROVERBS.begin(), PROVERBS.end());
    std::vector<family::Trial> trials;
    for (const ProverbEntry& entry : sample_distinct(bank, TRIALS_PER_LEVEL, random)) {
        // The draw is made for every entry, also when no reverse question is possible.
        if (uniform_draw(random) < config.reverse_ratio) {
            trials.push_back(reverse_trial(entry, random));
        } else {
            trials.push_back(meaning_trial(entry, config, random));
        }
    }
    return trials;
}

}  // namespace karubin
