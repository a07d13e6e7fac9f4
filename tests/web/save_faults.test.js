// The save's storage calls failing one at a time: each localStorage.setItem of the save's keys
// throws in turn, after a normal save's press and at the start and first save after a twin
// restore. A reload without faults must then play the same cat.
'use strict';
const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const { pollUntil, MainKey, TmpKey } = require('./harness');
const { Caldron, harnessForFile } = require('./support');

const harness = harnessForFile();
const PlanKey = 'save_faults_plan';
const CatStart = Math.floor(Date.now() / 1000) - 60;
const Cat = JSON.stringify({ start_time: CatStart + 0.5, elapsed_time: 50.0 });

// Page-side, before the game's scripts: the plan's stored copies are put in place, and its nth
// setItem of a save key throws as a full storage does. The plan holds for this load only, and is
// carried out here rather than from the page before, whose game may still save meanwhile.
function failNthSetItem({ planKey, mainKey, tmpKey }) {
  const plan = JSON.parse(localStorage.getItem(planKey) || 'null');
  const nth = plan ? plan.nth : 0;
  if (plan) {
    localStorage.clear();
    localStorage.setItem(mainKey, plan.main);
    if (plan.twin !== null) localStorage.setItem(tmpKey, plan.twin);
  }
  const setItem = Storage.prototype.setItem;
  let calls = 0;
  window.saveFaultHit = false;
  Storage.prototype.setItem = function (key, value) {
    if (key.startsWith('purrholm_savedata_0') && ++calls === nth) {
      window.saveFaultHit = true;
      throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
    }
    return setItem.call(this, key, value);
  };
}

const Scenarios = [
  { what: 'a normal save', main: Cat, twin: null, calls: 2 },
  // Keeping the damaged copy, the twin taking the main key, then the press's two writes.
  { what: 'after a twin restore', main: '{"start_time": 1.0, "elap', twin: Cat, calls: 4 },
];

describe('every save call failing in turn', () => {
  test('a reload after each failed setItem plays the same cat', async () => {
    let passed = 0;
    let cases = 0;
    const keys = { planKey: PlanKey, mainKey: MainKey, tmpKey: TmpKey };
    await harness.withGame({ beforeLoad: failNthSetItem, beforeLoadArg: keys }, async (game) => {
      for (const scenario of Scenarios) {
        for (let nth = 1; nth <= scenario.calls; nth += 1) {
          const plan = JSON.stringify({ nth, main: scenario.main, twin: scenario.twin });
          await game.page.evaluate(([key, text]) => localStorage.setItem(key, text), [PlanKey, plan]);
          await game.reload();
          // The first frames after a load must see the mouse up before a press counts.
          await game.waitForMoreFrames(2);
          await game.clickLogical(Caldron.x, Caldron.y);
          await pollUntil(`${scenario.what}: setItem ${nth} was made and failed`,
            () => game.page.evaluate(() => window.saveFaultHit));
          await game.waitForMoreFrames(2);

          await game.reload();
          await game.waitForMoreFrames(2);
          const before = await game.item(MainKey);
          await game.clickLogical(Caldron.x, Caldron.y);
          const doc = await game.waitForDocument('the press after the reload saved',
            (d) => JSON.stringify(d) !== before && 'saved_time' in d);
          cases += 1;
          if (Math.floor(doc.start_time) === CatStart) passed += 1;
          else console.log(`${scenario.what}, setItem ${nth} failing: the cat was lost`);
        }
      }
    });
    console.log(`== browser: ${passed} of ${cases} setItem fault cases gave the cat back`);
    assert.equal(passed, cases);
  });
});
