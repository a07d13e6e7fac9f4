// What the browser test files share: one harness per file, where the furniture is, a press
// waited for in the save, and page-side helpers that more than one file runs.
'use strict';
const { before, after } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { WebHarness, startStaticServer, DistDir } = require('./harness');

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

// A copy of the build that the test may change, served by a server of its own that can go
// offline.
async function withOwnServer(scenario) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'purrholm-dist-'));
  fs.cpSync(DistDir, root, { recursive: true });
  const server = await startStaticServer(root);
  try {
    await scenario(server, root);
  } finally {
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
}

module.exports = {
  Caldron, Desk, StateKind, harnessForFile, waitForStt, blockLocalStorage, withOwnServer,
};
