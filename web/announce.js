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
  // The rows as they are asked, with the cells that tick blanked.
  function steadyRows(text) {
    const rows = text.split('\n').slice(0, 24);
    const clockRow = rows[4] || '';
    // The main menu's clock (a digit then ":" at columns 66 and 67) and its marquee window.
    if (/[0-9]/.test(clockRow[65]) && clockRow[66] === ':') {
      rows[4] = blank(clockRow, 65, 75);
      if (rows[20]) rows[20] = blank(rows[20], 18, 61);
    }
    if (rows[3]) rows[3] = blank(rows[3], 65, 80);
    return rows;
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

  page.onText = (text) => {
    const rows = steadyRows(text);
    const now = performance.now();
    for (let row = 0; row < rows.length; row++) {
      if (rows[row] === seen[row]) continue;
      if (ticking(row, now)) {
        waiting.delete(row);
        continue;
      }
      // A word flashed and taken away again is still said: a blank row does not undo it.
      const said = words(rows[row]);
      if (said) waiting.set(row, said);
    }
    seen = rows;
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
