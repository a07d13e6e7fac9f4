// What the browser test files share: one harness per file, where the furniture is, a press
// waited for in the save, and page-side helpers that more than one file runs.
'use strict';
const { before, after } = require('node:test');
const { WebHarness } = require('./harness');

const Caldron = { x: 165, y: 200 };
const Desk = { x: 280, y: 150 };
const StateKind = { Idle: 0, Synthesizing: 1, Sleeping: 2, Reading: 3 };

// The test file's harness: launched before its first test and stopped after its last.
function harnessForFile() {
  const harness = new WebHarness();
  before(() => harness.launch());
  after(() => harness.stop());
  return harness;
}

// Waits for a press to be saved, then for the frames that see the mouse let go: a press in the
// very next frame would look like a drag from one piece to the other.
async function waitForStt(game, stt) {
  const doc = await game.waitForDocument(`stt ${stt} in the stored document`,
    (d) => d.state_params && d.state_params.stt === stt);
  await game.waitForMoreFrames(2);
  return doc;
}

// Page-side, run before the game's scripts: a browser that refuses the page its storage.
function blockLocalStorage() {
  Object.defineProperty(window, 'localStorage', {
    get() {
      throw new DOMException('storage is blocked for this page', 'SecurityError');
    },
  });
}

module.exports = { Caldron, Desk, StateKind, harnessForFile, waitForStt, blockLocalStorage };
