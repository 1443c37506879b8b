// What the browser tests read off the page, whichever browser runs it: boxes of the canvas,
// the figure's place, the first enemy, the lives and the score, and the start and end
// screens. A driver gives evaluate(expression) (a value back from the page), point(x, y)
// (a game pixel to aim at in CSS pixels) and fire(x, y) (a click or a tap there).
'use strict';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for a condition with a generous limit, for a machine under load.
async function waitFor(what, test, limitMs = 60000, everyMs = 20) {
  const end = Date.now() + limitMs;
  for (;;) {
    const value = await test();
    if (value) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error('timed out waiting for ' + what);
    }
    await sleep(everyMs);
  }
}

// The canvas box in CSS pixels, to aim at a pixel of the 640 x 480 picture.
function canvasBox(driver) {
  return driver.evaluate(`(() => { const b = document.getElementById('screen')
    .getBoundingClientRect(); return { left: b.left, top: b.top, w: b.width, h: b.height }; })()`);
}
function toPage(box, x, y) {
  return { x: box.left + (x + 0.5) * box.w / 640, y: box.top + (y + 0.5) * box.h / 480 };
}
// The middle of an element of the page in CSS pixels.
function elementCentre(driver, id) {
  return driver.evaluate(`(() => { const b = document.getElementById('${id}')
    .getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2,
    w: b.width, h: b.height }; })()`);
}

// Reads a box of the canvas as base64 RGBA, as the reference holds its cut-outs.
function readBox(driver, b) {
  return driver.evaluate(`(() => {
    const c = document.getElementById('screen').getContext('2d');
    const d = c.getImageData(${b.x}, ${b.y}, ${b.w}, ${b.h}).data;
    let s = ''; for (let i = 0; i < d.length; i += 8192)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return btoa(s); })()`);
}

function differingPixels(a, b) {
  const x = Buffer.from(a, 'base64');
  const y = Buffer.from(b, 'base64');
  if (x.length !== y.length) {
    return -1;
  }
  let n = 0;
  for (let i = 0; i < x.length; i += 4) {
    if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2] || x[i + 3] !== y[i + 3]) {
      n += 1;
    }
  }
  return n;
}

// The life icons are drawn along the top left: the row shows 20 lives while it is as in the
// first frame.
const LIVES_BOX = { x: 0, y: 0, w: 200, h: 32 };
function livesAsAtStart(driver) {
  return driver.evaluate(`(() => {
    const b = ${JSON.stringify(LIVES_BOX)};
    const now = document.getElementById('screen').getContext('2d')
      .getImageData(b.x, b.y, b.w, b.h).data;
    const first = window.tevrolinGame.keptFrames[0];
    for (let y = 0; y < b.h; ++y) for (let x = 0; x < b.w; ++x) {
      const i = (y * b.w + x) * 4; const j = ((y + b.y) * 640 + x + b.x) * 4;
      if (now[i] !== first[j] || now[i + 1] !== first[j + 1] || now[i + 2] !== first[j + 2]) {
        return false;
      }
    }
    return true; })()`);
}

// Which of the reference's score cut-outs the canvas shows: 0 for "SCORE :0", 1 for
// "SCORE :100", -1 for neither.
async function scoreShown(driver, reference) {
  const now = await readBox(driver, reference.score);
  return reference.score.crops.findIndex((c) => differingPixels(now, c) === 0);
}

// The figure's place, as its offset from where a run starts it: the first frame's figure
// (its pixels that are not the sky) searched for around there. A tenth of it may be covered
// (by the sparks of a hit, a bullet, an enemy beside it); the offset that shows most of it
// counts.
function figureOffset(driver, reference) {
  return driver.evaluate(`(() => {
    const f = ${JSON.stringify({ x: reference.figure.x, y: reference.figure.y,
    w: reference.figure.w, h: reference.figure.h })};
    const first = window.tevrolinGame.keptFrames[0];
    const sky = [first[(f.y * 640 + f.x) * 4], first[(f.y * 640 + f.x) * 4 + 1],
      first[(f.y * 640 + f.x) * 4 + 2]];
    const mask = [];
    for (let y = 0; y < f.h; ++y) for (let x = 0; x < f.w; ++x) {
      const j = ((y + f.y) * 640 + x + f.x) * 4;
      if (first[j] !== sky[0] || first[j + 1] !== sky[1] || first[j + 2] !== sky[2])
        mask.push([x, y, first[j], first[j + 1], first[j + 2]]);
    }
    const now = document.getElementById('screen').getContext('2d')
      .getImageData(0, 0, 640, 480).data;
    let best = null; let fewest = Math.floor(mask.length / 10) + 1;
    for (let dy = -120; dy <= 120; ++dy) for (let dx = -160; dx <= 100; ++dx) {
      let off = 0;
      for (const [x, y, r, g, b] of mask) {
        const px = x + f.x + dx; const py = y + f.y + dy;
        const i = (py * 640 + px) * 4;
        if (px < 0 || py < 0 || px >= 640 || py >= 480 || now[i] !== r || now[i + 1] !== g ||
            now[i + 2] !== b) {
          if (++off >= fewest) break;
        }
      }
      if (off < fewest) { fewest = off; best = { dx, dy }; }
    }
    return best; })()`);
}

// The figure's offset once it has stood still for a moment.
function figureAtRest(driver, reference) {
  return waitFor('the figure to stand still', async () => {
    const a = await figureOffset(driver, reference);
    await sleep(80);
    const b = await figureOffset(driver, reference);
    return a && b && a.dx === b.dx && a.dy === b.dy ? a : null;
  }, 20000, 50);
}

// The enemies stand out against the sky above the ground strips, left of the figure: the
// rightmost group of columns with at least 8 pixels that differ from the first frame there
// (a body; guns and bullets are thinner), with its rows. Near an enemy found before, only
// the box around it counts, so that the next one walking in is not taken for it.
const ENEMY_SCAN = { x: 0, y: 32, w: 536, h: 330 };
function findEnemy(driver, near = null) {
  const s = { ...ENEMY_SCAN };
  if (near) {
    const x0 = Math.max(s.x, near.left - 16);
    const y0 = Math.max(s.y, near.top - 8);
    const x1 = Math.min(s.x + s.w, near.right + 17);
    const y1 = Math.min(s.y + s.h, near.bottom + 9);
    Object.assign(s, { x: x0, y: y0, w: x1 - x0, h: y1 - y0 });
  }
  return driver.evaluate(`(() => {
    const s = ${JSON.stringify(s)};
    const now = document.getElementById('screen').getContext('2d')
      .getImageData(s.x, s.y, s.w, s.h).data;
    const first = window.tevrolinGame.keptFrames[0];
    const cols = new Int32Array(s.w); const top = new Int32Array(s.w).fill(1e9);
    const bottom = new Int32Array(s.w).fill(-1);
    for (let y = 0; y < s.h; ++y) for (let x = 0; x < s.w; ++x) {
      const i = (y * s.w + x) * 4; const j = ((y + s.y) * 640 + x + s.x) * 4;
      if (now[i] !== first[j] || now[i + 1] !== first[j + 1] || now[i + 2] !== first[j + 2]) {
        cols[x] += 1; top[x] = Math.min(top[x], y); bottom[x] = Math.max(bottom[x], y);
      }
    }
    let right = -1;
    for (let x = s.w - 1; x >= 0; --x) if (cols[x] >= 8) { right = x; break; }
    if (right < 0) return null;
    let left = right; while (left > 0 && cols[left - 1] >= 8) --left;
    let t = 1e9, b = -1;
    for (let x = left; x <= right; ++x) { t = Math.min(t, top[x]); b = Math.max(b, bottom[x]); }
    return { left: left + s.x, right: right + s.x, top: t + s.y, bottom: b + s.y };
  })()`);
}

// Fires at the first enemy, aimed at its body, until the score shows 100 or six shots are
// spent; gives the shots it took and whether it scored.
async function shootFirstEnemy(driver, reference) {
  const enemy = await waitFor('the first enemy', async () => {
    const e = await findEnemy(driver);
    return e && e.right >= 40 && e.right - e.left >= 16 ? e : null;
  }, 30000, 20);
  let shots = 0;
  let scored = false;
  const aims = [];
  let last = enemy;
  // An enemy lost from sight (gone off the screen, or taken for another) ends the shooting.
  let lostSince = null;
  while (shots < 6 && !scored) {
    const e = await findEnemy(driver, last);
    if (!e) {
      lostSince = lostSince || Date.now();
      if (Date.now() - lostSince > 5000) {
        aims.push('the enemy lost from sight');
        break;
      }
      await sleep(10);
      continue;
    }
    lostSince = null;
    // The middle of the body, a little ahead, as the enemy walks right a pixel a frame.
    const x = Math.round((e.left + e.right) / 2) + 2;
    const y = Math.round((e.top + e.bottom) / 2);
    await driver.fire(x, y);
    shots += 1;
    aims.push(`(${x}, ${y}) on columns ${e.left}-${e.right}`);
    last = e;
    await sleep(50);
    if (shots >= 3) {
      scored = await waitFor('the score', async () => (await scoreShown(driver, reference)) === 1,
        1500).then(() => true).catch(() => false);
    }
  }
  return { enemy, shots, scored, aims };
}

// The start screen is up and the game stands at its first frame.
function startScreenState(driver) {
  return driver.evaluate(`({ shown: !document.getElementById('start').hidden,
    frames: window.tevrolinGame.frames, started: window.tevrolinGame.started,
    clock: window.tevrolinGame.clock() })`);
}

// What the end screen shows: its score and time, and the report behind its button.
function endScreenState(driver) {
  return driver.evaluate(`({ shown: !document.getElementById('end').hidden,
    score: document.getElementById('end-score').textContent,
    time: document.getElementById('end-time').textContent,
    reportShown: !document.getElementById('report').hidden,
    report: document.getElementById('report-text').textContent,
    ended: window.tevrolinGame.ended, runs: window.tevrolinGame.runs })`);
}

module.exports = {
  sleep, waitFor, canvasBox, toPage, elementCentre, readBox, differingPixels, livesAsAtStart,
  scoreShown, figureOffset, figureAtRest, findEnemy, shootFirstEnemy, startScreenState,
  endScreenState,
};
