// This game's own names in the browser, read by the page (page-*.js, page.js), by the module's
// JavaScript libraries and by the service worker, which are the same for every game of the
// family: a sibling game brings this file with its own names and copies none of them.
//   settingsKey   where the page's storage keeps the carer's settings file ("<key>.<id>": a
//                 player's own)
//   playersKey    where it keeps the players file ("<key>.damaged-<time>": a list kept aside)
//   exportPrefix  the prefix of the report functions the module exports (<prefix>report_html)
//   speechGlobal  the window property the page's voice is offered to the game under
//   cachePrefix   the prefix of the service worker's caches, one per build
// The session log's key is the module's own (karubin/game_identity.h), announced to the page.
'use strict';

globalThis.__breloGameConfig = Object.freeze({
  settingsKey: 'karubin.settings',
  playersKey: 'karubin.players',
  exportPrefix: 'karubin_',
  speechGlobal: 'karubinSpeech',
  cachePrefix: 'karubin-',
});
