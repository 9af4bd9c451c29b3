'use strict';
// What a screen reader says of the trainer: the rows of the screen as they
// change (a question, a message, the word flashed in the drill), through a
// polite live region. What moves by itself is left out: the status and help
// row, the menu's clock and marquee, the drill's clock, and any row that
// changes several times a second (the idle screen's wandering texts).

(() => {
  const page = window.Module.page;
  const region = document.getElementById('announce');
  const toggle = document.getElementById('read-aloud');
  const kChoiceKey = 'travo-read-aloud';
  const kGatherMs = 150;     // the rows one key changes, said together
  const kTickingMs = 1500;   // a row that changes this often is moving, not being asked
  const kTickingChanges = 4;

  let on = (() => {
    try { return localStorage.getItem(kChoiceKey) !== 'off'; } catch (error) { return true; }
  })();
  toggle.checked = on;

  let seen = [];
  const changedAt = [];
  const waiting = new Map();
  let timer = 0;

  const blank = (row, from, to) => row.slice(0, from - 1) + ' '.repeat(Math.max(0, to - from + 1)) + row.slice(to);
  const kClockRow = 4;
  const kMarqueeRow = 20;
  // A row (of the 24 read, from 0) as it is asked, with the cells that tick blanked.
  function steadyRow(rows, row) {
    const text = rows[row] || '';
    const clockRow = rows[kClockRow] || '';
    // The main menu's clock (a digit then ":" at columns 66 and 67) and its marquee window.
    const menuClock = /[0-9]/.test(clockRow[65]) && clockRow[66] === ':';
    if (row === kClockRow && menuClock) return blank(text, 65, 75);
    if (row === kMarqueeRow && menuClock && text) return blank(text, 18, 61);
    if (row === 3 && text) return blank(text, 65, 80);
    return text;
  }

  // A row's words without the frames and shades around them.
  const words = (row) => row.replace(/[\u2500-\u25ff]/g, ' ').replace(/\s+/g, ' ').trim();

  // What a key changes is an answer, however fast the typing: only changes
  // that come by themselves count towards a moving row.
  const kKeyEchoMs = 500;
  let keyAt = -Infinity;
  for (const type of ['keydown', 'input', 'pointerdown']) {
    document.addEventListener(type, () => { keyAt = performance.now(); }, {capture: true, passive: true});
  }

  function ticking(row, now) {
    if (now - keyAt < kKeyEchoMs) return false;
    const times = (changedAt[row] || []).filter((at) => now - at < kTickingMs);
    times.push(now);
    changedAt[row] = times;
    return times.length >= kTickingChanges;
  }

  function speak() {
    timer = 0;
    const lines = [...waiting.entries()].sort((a, b) => a[0] - b[0]).map((entry) => entry[1]);
    waiting.clear();
    if (on && lines.length) region.textContent = lines.join('\n');
  }

  // `changed` has a bit for each row that changed (1 for the first), `rows` the text's rows.
  page.onText = (text, changed = -1, rows = text.split('\n')) => {
    const now = performance.now();
    // Whether the marquee's row ticks depends on the clock's row too.
    if (changed & (1 << kClockRow)) changed |= 1 << kMarqueeRow;
    for (let row = 0; row < 24; row++) {
      if (!(changed & (1 << row))) continue;
      const steady = steadyRow(rows, row);
      if (steady === seen[row]) continue;
      seen[row] = steady;
      if (ticking(row, now)) {
        waiting.delete(row);
        continue;
      }
      // A word flashed and taken away again is still said: a blank row does not undo it.
      const said = words(steady);
      if (said) waiting.set(row, said);
    }
    if (!on || document.hidden) waiting.clear();
    if (waiting.size && !timer) timer = setTimeout(speak, kGatherMs);
  };

  toggle.addEventListener('change', () => {
    on = toggle.checked;
    try { localStorage.setItem(kChoiceKey, on ? 'on' : 'off'); } catch (error) { /* not kept */ }
    if (!on) region.textContent = '';
    document.getElementById('keys').focus({preventScroll: true});
  });
})();
