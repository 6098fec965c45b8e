// The state object the game sends after a wrong answer with every teaching setting on, for the
// page's tests and pictures: the page's side of those settings without a way to turn them on.

// The longest meaning of the proverb bank named after the literal reading's message.
export const LONG_MESSAGE =
  '글자 그대로의 뜻이에요. 속뜻을 찾아 보세요.\n' +
  '정답은 ‘아주 쉬운 것조차 모를 만큼 아는 것이 없다’입니다.';

// The state object the game sends after a wrong answer with every teaching setting on, made
// from a question's: the board is the prompt's box and 28 x 20 pixels around it, "다음" stands
// at its right and the toast's place is the rest of the board, as the game lays them out.
export function taughtState(state) {
  const prompt = state.contentBlocks[0];
  const board = {x: prompt.x - 28, y: prompt.y - 20, w: prompt.w + 56, h: prompt.h + 40};
  const h = Math.min(Math.trunc(state.contentBlocks[1].fontSize * 1.7), board.h - 32);
  const w = Math.min(Math.max(h * 3, 200), Math.trunc(board.w / 3));
  const next = {
    x: board.x + board.w - 16 - w,
    y: board.y + Math.trunc(board.h / 2) - Math.trunc(h / 2),
    w,
    h,
  };
  const toastBox = {x: board.x + 32, y: board.y + 14, w: 0, h: board.h - 28};
  toastBox.w = next.x - 16 - toastBox.x;
  return {
    ...state,
    toastText: LONG_MESSAGE,
    toastBox,
    nextAction: 'continue',
    contentBlocks: [...state.contentBlocks, {...state.contentBlocks[1], ...next, text: '다음'}],
  };
}
