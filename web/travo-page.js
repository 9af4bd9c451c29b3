'use strict';
// The page's side of the trainer: the canvas, the keys, Web Audio, the drives
// in IndexedDB and the import and export controls. The program (travo.js and
// its WebAssembly) calls the functions of `page`; everything else here answers
// the browser's events.

(() => {
  const parts = window.travoPageParts;
  const $ = (id) => document.getElementById(id);
  const screenBox = $('screen-box');
  const canvas = $('screen');
  // The picture is kept here, a colour's byte a pixel, and drawn by a worker
  // where the browser lets the canvas go to one: the main thread then only
  // copies each frame (its changed parts, as travoPageParts.readFrame reads
  // them) into one message, and the marquee's ten steps a second cost it next
  // to nothing. Elsewhere the canvas itself draws.
  const picture = {width: canvas.width, height: canvas.height, colours: new Uint8Array(canvas.width * canvas.height),
                   palette: new Uint32Array(16)};
  const drawHere = () => {
    const context = canvas.getContext('2d', {alpha: false});
    return (frame) => {
      const {palette, parts: frameParts} = parts.readFrame(frame);
      for (const part of frameParts) {
        context.putImageData(new ImageData(parts.partRgba(part, palette), part.width, part.height), part.x, part.y);
      }
    };
  };
  const painter = (() => {
    if (!canvas.transferControlToOffscreen || !window.Worker || !window.OffscreenCanvas) return drawHere();
    let worker = null;
    try {
      worker = new Worker('screen-worker.js');
    } catch (error) {
      return drawHere();
    }
    // The worker starts at once; the canvas goes to it at the first frame:
    // handing it over brings the page's style up to date, which in the
    // middle of the page's parse holds up the program's start.
    let draw = (frame) => {
      try {
        const offscreen = canvas.transferControlToOffscreen();
        worker.postMessage({canvas: offscreen}, [offscreen]);
        draw = (next) => {
          const copy = next.slice();
          worker.postMessage(copy.buffer, [copy.buffer]);
        };
      } catch (error) {
        worker.terminate();
        draw = drawHere();
      }
      draw(frame);
    };
    return (frame) => draw(frame);
  })();
  const keyInput = $('keys');
  const screenText = $('screen-text');
  const statusLine = $('status');
  const importReport = $('import-report');
  const query = new URLSearchParams(location.search);

  const {kAlt, kCtrl, kAltGraph} = parts;
  const kMostEventsWaiting = 256;  // the program keeps 15 of them, as a PC did
  const kDriveRoot = '/drives';
  const kDriveLetters = ['C', 'D', 'E', 'F'];

  const messages = new Map();
  function say(topic, text) {
    if (text) messages.set(topic, text); else messages.delete(topic);
    statusLine.textContent = [...messages.values()].join(' ');
  }

  // ---- The screen ----
  const page = {
    events: [],
    lockFlags: 0,
    waiter: null,
    altLatched: false,
    // Figures for the benchmark and the tests: when the first texts were shown,
    // the time from each key to the frame that followed it, the notes played.
    timeline: [],
    keyToFrame: [],
    notes: [],
    keyAt: 0,
    drawnFrames: 0,
  };
  page.say = say;

  // What the page drew, for the tests.
  page.pixels = (x, y, width, height) => {
    const colours = new Uint8Array(width * height);
    for (let row = 0; row < height; row++) {
      const from = (y + row) * picture.width + x;
      colours.set(picture.colours.subarray(from, from + width), row * width);
    }
    return parts.partRgba({colours}, picture.palette);
  };

  // A hidden tab draws nothing: the picture is drawn whole when the tab is seen again.
  let missedFrames = false;
  page.draw = (frame) => {
    const {palette, parts: frameParts} = parts.readFrame(frame);
    picture.palette.set(palette);
    for (const {x, y, width, height, colours} of frameParts) {
      const shown = Math.max(0, Math.min(width, picture.width - x));
      for (let row = 0; row < height && y + row < picture.height; row++) {
        picture.colours.set(colours.subarray(row * width, row * width + shown), (y + row) * picture.width + x);
      }
    }
    if (document.hidden) {
      missedFrames = true;
      return;
    }
    painter(frame);
    page.drawnFrames++;
    if (page.keyAt) {
      if (page.keyToFrame.length < 10000) page.keyToFrame.push(performance.now() - page.keyAt);
      page.keyAt = 0;
    }
  };

  // One text node a row: a marquee step changes one row, and only that row
  // is laid out again.
  const rowNodes = [];
  for (let row = 0; row < 25; row++) {
    rowNodes.push(document.createTextNode('\n'));
    screenText.append(rowNodes[row]);
  }
  function showText(text) {
    const rows = text.split('\n');
    for (let row = 0; row < rowNodes.length; row++) {
      const line = (rows[row] || '') + '\n';
      if (rowNodes[row].data !== line) rowNodes[row].data = line;
    }
  }
  // What changes with no key pressed (the marquee, the clock) reaches the
  // text at most once a second: each change lays the text out again, and a
  // selection for copying would not survive ten a second. Within a moment of
  // a key the text follows every frame. The text of a step that comes once
  // the second is over is written in that step; the timer writes the last
  // change of a screen gone still, a little later, and at the idle menu it
  // never fires.
  const kQuietTextMs = 1000;
  const kStillTextMs = 250;
  const kKeyFollowMs = 500;
  let textShownAt = -Infinity;
  let lastKeyAt = -Infinity;
  let waitingText = null;
  let textTimer = 0;
  function showWaitingText() {
    textTimer = 0;
    if (document.hidden) return;  // written when the tab is seen again
    textShownAt = performance.now();
    showText(waitingText);
  }
  // The program sends the rows that changed: `changed` has a bit for each
  // (1 for the first row), `text` their lines in order.
  const kRows = 25;
  const kAllRows = 2 ** kRows - 1;
  const screenRows = new Array(kRows).fill('');
  page.setRows = (changed, text) => {
    const lines = text.split('\n');
    for (let row = 0, next = 0; row < kRows; row++) {
      if (changed & (1 << row)) screenRows[row] = lines[next++];
    }
    page.setText(screenRows.join('\n') + '\n', changed, screenRows);
  };
  // The whole text, with the rows that changed and the rows themselves when known.
  page.setText = (text, changed = kAllRows, rows = text.split('\n')) => {
    if (page.timeline.length < 50) page.timeline.push({at: performance.now(), text});
    if (page.timeline.length === 1) {
      $('starting').hidden = true;
      // The keys' field takes the focus with the first screen, in the layout
      // that frame needs anyway: at the page's load it lays the page out once
      // more while the program is starting. Keys pressed before reach the
      // screen all the same (the page listens to them all).
      if (isScreenFocused()) keyInput.focus({preventScroll: true});
      soundWhenIdle();
    }
    if (page.onText) page.onText(text, changed, rows);
    waitingText = text;
    const now = performance.now();
    if (now - lastKeyAt < kKeyFollowMs || now - textShownAt >= kQuietTextMs) {
      clearTimeout(textTimer);
      showWaitingText();
    } else if (!textTimer) {
      textTimer = setTimeout(showWaitingText, textShownAt + kQuietTextMs + kStillTextMs - now);
    }
  };

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) return;
    if (missedFrames) {
      painter(parts.makeFrame(picture.palette, [{x: 0, y: 0, width: picture.width, height: picture.height,
                                                 colours: picture.colours}]));
    }
    missedFrames = false;
    if (waitingText !== null) showWaitingText();
  });

  page.bell = () => {
    screenBox.classList.remove('bell');
    void screenBox.offsetWidth;  // restarts the animation
    screenBox.classList.add('bell');
  };

  // ---- Keys ----
  function wake() {
    if (!page.waiter) return;
    const resolve = page.waiter;
    page.waiter = null;
    resolve();
  }

  function noteLocks(event) {
    if (event.getModifierState) page.lockFlags = parts.lockFlags(event);
  }

  // A combining mark after a letter still waiting: the two as the one letter
  // (e and U+0301 as é), which the program finds in its code page or refuses.
  const kCombiningMark = /^\p{M}$/u;
  function composeWithWaiting(key, flags) {
    const last = page.events[page.events.length - 1];
    const commands = (f) => (f & kAltGraph ? 0 : f & (kAlt | kCtrl));
    if (!last || commands(flags) || commands(last.flags) || page.altLatched) return false;
    if (!kCombiningMark.test(key) || [...last.key].length !== 1) return false;
    const composed = (last.key + key).normalize('NFC');
    if ([...composed].length !== 1) return false;
    last.key = composed;
    return true;
  }

  function pushKey(key, code, flags, at) {
    if (composeWithWaiting(key, flags)) return;
    if (page.altLatched) {
      flags = parts.withLatchedAlt(flags, true);
      setAltLatch(false);
    }
    if (page.events.length >= kMostEventsWaiting) return;
    // From when the browser took the key, not from when this handler ran.
    page.keyAt = at || performance.now();
    lastKeyAt = performance.now();
    page.events.push({key, code, flags});
    wake();
  }

  page.nextKey = () => page.events.shift();
  page.locks = () => page.lockFlags | (page.altLatched ? kAlt : 0);

  // The time the program ran between its waits, for the benchmark.
  page.workMs = 0;
  let wokeAt = 0;
  page.wait = (milliseconds, endOnKey) => {
    if (wokeAt) page.workMs += performance.now() - wokeAt;
    return new Promise((resolve) => {
      const woken = () => {
        wokeAt = performance.now();
        resolve();
      };
      if ((endOnKey && page.events.length > 0) || exchanges.length > 0) {
        woken();
        return;
      }
      const timer = setTimeout(() => {
        if (page.waiter === done) page.waiter = null;
        woken();
      }, milliseconds);
      const done = () => {
        clearTimeout(timer);
        woken();
      };
      // A key ends any wait: the program looks at it and waits again if it must.
      page.waiter = done;
    });
  };

  function isScreenFocused() {
    const active = document.activeElement;
    return active === keyInput || active === document.body || active === null || active === canvas;
  }

  // One listener for every key event, whatever element it reaches: one press is one key.
  document.addEventListener('keydown', (event) => {
    noteLocks(event);
    // Before the program acts: the first key's own beep is heard.
    startSound();
    const action = parts.keydownAction(event, isScreenFocused());
    if (action === 'browser') return;
    event.preventDefault();
    if (action === 'full-screen') {
      toggleFullScreen();
    } else if (action === 'switch-focus') {
      // Between the screen and the controls, for the keyboard alone.
      if (isScreenFocused()) $('sound-toggle').focus(); else keyInput.focus();
    } else if (action !== 'drop') {
      pushKey(action.key, action.code, action.flags, event.timeStamp);
    }
  });
  document.addEventListener('keyup', (event) => {
    noteLocks(event);
    // Alt released alone would take the focus to the browser's menu.
    if (isScreenFocused() && (event.key === 'Alt' || event.key === 'F10')) event.preventDefault();
  });

  const typedText = new parts.TypedText();
  keyInput.addEventListener('compositionstart', () => typedText.compositionStarted());
  keyInput.addEventListener('compositionend', (event) => {
    const keys = typedText.compositionEnded(event.data, keyInput.value);
    keyInput.value = '';
    for (const key of keys) pushKey(key, '', 0);
  });
  keyInput.addEventListener('input', (event) => {
    const {keys, empty} = typedText.input(event.inputType, event.isComposing, keyInput.value);
    if (empty) keyInput.value = '';
    for (const key of keys) pushKey(key, '', 0);
  });

  // ---- Touch screens ----
  // The row shows by itself on a finger's screen; the Keys button shows or
  // hides it on any (a Chromebook's keyboard has no F keys), and is remembered.
  const touchKeys = $('touch-keys');
  const keysToggle = $('keys-toggle');
  const kTouchRowKey = 'travo-touch-keys';
  const touchRow = {
    coarsePointer: Boolean(window.matchMedia && window.matchMedia('(pointer: coarse)').matches),
    touched: false,
    chosen: (() => {
      try { return localStorage.getItem(kTouchRowKey); } catch (error) { return null; }
    })(),
  };
  function showTouchRow() {
    const shown = parts.touchRowShown(touchRow);
    touchKeys.hidden = !shown;
    document.body.classList.toggle('touch', shown);
    keysToggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
  }
  showTouchRow();
  window.addEventListener('touchstart', () => {
    touchRow.touched = true;
    showTouchRow();
  }, {once: true, passive: true});
  keysToggle.addEventListener('click', () => {
    touchRow.chosen = touchKeys.hidden ? 'on' : 'off';
    try { localStorage.setItem(kTouchRowKey, touchRow.chosen); } catch (error) { /* not kept */ }
    showTouchRow();
    keyInput.focus({preventScroll: true});
  });

  function setAltLatch(on) {
    page.altLatched = on;
    $('alt-latch').setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  touchKeys.addEventListener('pointerdown', (event) => {
    // The device's keyboard stays up: the focus stays on the screen's input.
    if (event.target.closest('button')) event.preventDefault();
  });
  touchKeys.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    startSound();
    if (button.id === 'alt-latch') {
      setAltLatch(!page.altLatched);
    } else {
      pushKey(button.dataset.key, button.dataset.code, 0);
    }
    keyInput.focus({preventScroll: true});
  });
  screenBox.addEventListener('pointerdown', () => {
    startSound();
    keyInput.focus({preventScroll: true});
  });

  // ---- Full screen ----
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (screenBox.requestFullscreen) {
      screenBox.requestFullscreen().catch((error) => say('full', 'Full screen refused: ' + error.message));
    }
  }
  $('full-screen').addEventListener('click', () => {
    toggleFullScreen();
    keyInput.focus();
  });

  // ---- Sound ----
  let audio = null;
  const playing = new Set();
  // Some private modes refuse even localStorage.
  const remembered = (() => {
    try { return localStorage.getItem('travo-sound'); } catch (error) { return null; }
  })();
  let soundOn = parts.soundWanted(query, remembered);
  const soundToggle = $('sound-toggle');
  function showSoundState() {
    soundToggle.setAttribute('aria-pressed', soundOn ? 'true' : 'false');
    soundToggle.textContent = soundOn ? '🔊 Sound' : '🔇 Silent';
  }
  showSoundState();
  soundToggle.addEventListener('click', () => {
    soundOn = !soundOn;
    try { localStorage.setItem('travo-sound', soundOn ? 'on' : 'off'); } catch (error) { /* not kept */ }
    if (!soundOn) page.stopNotes();
    showSoundState();
    startSound();
    keyInput.focus();
  });

  // Browsers allow sound only after the user's first key or tap. The context
  // is made while the page idles (making one takes tens of milliseconds), and
  // the first key's own handler resumes it, before the program acts: the
  // key's beep is scheduled on it and sounds.
  let resuming = false;
  function makeAudio() {
    if (audio || !soundOn) return;
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) {
      say('sound', 'This browser has no Web Audio: the trainer stays silent.');
      return;
    }
    try {
      audio = new AudioContextType({latencyHint: 'interactive'});
    } catch (error) {
      say('sound', 'The browser refuses sound (' + error.message + '): the trainer stays silent.');
    }
  }
  function startSound() {
    if (!soundOn) return;
    makeAudio();
    if (!audio || audio.state === 'running' || resuming) return;
    resuming = true;
    audio.resume().then(() => {
      resuming = false;
      say('sound', '');
    }, (error) => {
      resuming = false;
      say('sound', 'The browser refuses sound (' + error.message + '): the trainer stays silent.');
    });
  }
  const soundWhenIdle = () => (window.requestIdleCallback ? requestIdleCallback(makeAudio, {timeout: 2000}) :
                                                           setTimeout(makeAudio, 500));

  function noteHeard(note) {
    if (page.notes.length >= 200) page.notes.shift();
    page.notes.push(note);
  }

  // Each note's edges are ramped as the window's speaker ramps them, and a
  // note cut short by silence fades out: a square wave stopped mid-cycle clicks.
  const kPeak = 0.12;
  const kFadeSeconds = 0.0015;
  const sound = {
    // Schedules a square wave on `context` from `start` for `seconds`; returns
    // the voice that `fadeOut` silences.
    note(context, destination, start, frequency, seconds) {
      const oscillator = context.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      const gain = context.createGain();
      const fade = Math.min(kFadeSeconds, seconds / 2);
      const end = start + seconds;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(kPeak, start + fade);
      gain.gain.setValueAtTime(kPeak, end - fade);
      gain.gain.linearRampToValueAtTime(0, end);
      oscillator.connect(gain).connect(destination);
      oscillator.start(start);
      oscillator.stop(end);
      return {oscillator, gain, start, end, fade};
    },
    // From `at`, a note that sounds ramps down to nothing; one still to come never starts.
    fadeOut(voice, at) {
      const param = voice.gain.gain;
      if (at <= voice.start) {
        voice.oscillator.stop(at);
        return;
      }
      if (at >= voice.end) return;
      const end = Math.min(at + kFadeSeconds, voice.end);
      // The envelope's own value at `at`: browsers differ in what a cancelled ramp holds.
      const {start, fade} = voice;
      const strength = kPeak * Math.min(1, (at - start) / fade, (voice.end - at) / fade);
      param.cancelScheduledValues(at);
      param.setValueAtTime(strength, at);
      param.linearRampToValueAtTime(0, end);
      voice.oscillator.stop(end);
    },
  };
  page.sound = sound;

  page.playNote = (delay, frequency, seconds) => {
    const at = performance.now() + delay * 1000;
    if (!soundOn || audio === null || (audio.state !== 'running' && !resuming)) {
      noteHeard({frequency, seconds, at, sounding: false});
      return;
    }
    const voice = sound.note(audio, audio.destination, audio.currentTime + delay, frequency, seconds);
    // As the audio graph has it, for whoever looks at what the page played.
    noteHeard({frequency: voice.oscillator.frequency.value, type: voice.oscillator.type, seconds, at, sounding: true});
    playing.add(voice);
    voice.oscillator.onended = () => {
      playing.delete(voice);
      voice.gain.disconnect();
    };
  };
  page.stopNotes = () => {
    const now = audio ? audio.currentTime : 0;
    for (const voice of playing) {
      try { sound.fadeOut(voice, now); } catch (error) { /* already stopped */ }
    }
    playing.clear();
  };

  // ---- Drives in IndexedDB ----
  let persistent = true;
  let syncing = Promise.resolve();
  // One sync at a time: IndexedDB's copy follows the order of the writes.
  const syncOnce = (populate) => new Promise((resolve, reject) => {
    page.FS.syncfs(populate, (error) => (error ? reject(error) : resolve()));
  });
  function sync(populate) {
    const next = syncing.then(() => syncOnce(populate).catch((error) => {
      // The site's data cleared while the page runs closes the database under
      // it: a new one gets the drives as the page holds them, so nothing is lost.
      if (populate || !error || error.name !== 'InvalidStateError' || !page.IDBFS || !page.IDBFS.dbs) throw error;
      delete page.IDBFS.dbs[kDriveRoot];
      return syncOnce(false).then(() => say('cleared', 'This browser\'s data for the page was cleared while the ' +
        'trainer ran: the trainer kept again the lists and settings it holds, so nothing is lost. To start ' +
        'afresh, clear the data while the page is closed.'));
    }));
    syncing = next.catch(() => {});
    return next;
  }
  function storageRefused(error) {
    persistent = false;
    say('storage', 'This browser does not let the page keep files (' + (error && error.message || error) +
        '): lists and settings last only until the page is closed. Export what you want to keep.');
  }

  // One tab at a time: each tab's flush makes IndexedDB match its own copy of
  // the drives, so a second tab would undo the first one's saves. The lock is
  // held until the tab closes.
  function holdDrives() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      let waiting = true;
      navigator.locks.request('travo-drives', () => {
        waiting = false;
        say('tab', '');
        $('starting').textContent = 'Starting the trainer…';
        resolve();
        // A page kept in the back-forward cache lets go, and starts afresh if it comes back.
        return new Promise((release) => window.addEventListener('pagehide', release, {once: true}));
      }).catch(() => resolve());
      setTimeout(() => {
        if (!waiting) return;
        const text = 'The trainer is open in another tab of this browser. It starts here once that tab is closed.';
        say('tab', text);
        $('starting').textContent = text;
      }, 300);
    });
  }

  // Asked for at once: the browser takes a while to answer on a slow machine.
  const drivesHeld = holdDrives();
  page.mountDrives = async (FS, IDBFS) => {
    page.FS = FS;
    page.IDBFS = IDBFS;
    await drivesHeld;
    FS.mkdir(kDriveRoot);
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, kDriveRoot);
      await sync(true);
    } catch (error) {
      storageRefused(error);
    }
    let firstVisit = false;
    let madeFolder = false;
    for (const letter of kDriveLetters) {
      const folder = kDriveRoot + '/' + letter;
      if (FS.analyzePath(folder).exists) continue;
      FS.mkdir(folder);
      madeFolder = true;
      if (letter === 'C') firstVisit = true;
    }
    if (firstVisit) {
      for (const name of FS.readdir('/samples')) {
        if (!parts.isDriveFile(name)) continue;
        FS.writeFile(kDriveRoot + '/C/' + name, FS.readFile('/samples/' + name));
      }
    }
    if (persistent) {
      try {
        // A reload that made no folder has nothing new to keep: the program starts sooner.
        if (madeFolder) await sync(false);
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      } catch (error) {
        storageRefused(error);
      }
    }
    refreshExportList();
    page.drivesMounted = true;
    document.dispatchEvent(new Event('travo-drives'));
    return persistent ? 1 : 0;
  };

  page.flushDrives = async () => {
    refreshExportList();
    if (!persistent) return 0;
    try {
      await sync(false);
      say('flush', '');
      return 0;
    } catch (error) {
      say('flush', 'The browser did not keep the last change (' + error.message + ').');
      return error && error.name === 'QuotaExceededError' ? 61 : 57;
    }
  };

  // ---- Import and export ----
  const driveFileName = (folder, wanted) => parts.driveFileName(page.FS.readdir(folder), wanted);

  // `travo import` and `travo export` run inside the program's next wait:
  // nothing may call into it while a wait has it unwound.
  const exchanges = [];
  let exchangeRunning = null;
  let programOver = false;
  page.peekExchange = () => (exchanges.length ? exchanges[0].words.join('\n') : null);
  page.takeExchange = () => {
    exchangeRunning = exchanges.shift();
    return exchangeRunning.words.join('\n');
  };
  page.exchangeDone = (status, out, err) => {
    const request = exchangeRunning;
    exchangeRunning = null;
    request.resolve({status, out, err});
  };
  function exchange(words) {
    if (programOver) return Promise.resolve({status: 2, out: '', err: 'The trainer has ended: start it again.\n'});
    return new Promise((resolve) => {
      exchanges.push({words, resolve});
      wake();
    });
  }

  function showReport(text) {
    importReport.textContent = text;
    importReport.hidden = !text;
  }

  // The reader of the programs' own files, loaded at the first import.
  let deckReaderLoad = null;
  const deckReader = () => deckReaderLoad || (deckReaderLoad = new Promise((resolve, reject) => {
    const script = Object.assign(document.createElement('script'), {src: 'deck-reader.js'});
    script.onload = () => resolve(window.travoDeckReader);
    script.onerror = () => {
      deckReaderLoad = null;  // tried again at the next import
      reject(new Error('deck-reader.js did not load'));
    };
    document.head.append(script);
  }));

  async function importFile(file) {
    const FS = page.FS;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const plan = parts.importPlan(file.name);
    if (plan.refused) {
      showReport(plan.refused);
      return;
    }
    if (plan.copy) {
      const target = kDriveRoot + '/C/' + driveFileName(kDriveRoot + '/C', plan.copy);
      if (FS.analyzePath(target).exists && !confirm(plan.copy + ' exists on C:. Replace it?')) return;
      FS.writeFile(target, bytes);
      await page.flushDrives();
      showReport('');
      say('import', 'Copied ' + plan.copy + ' to C:.');
      return;
    }
    if (!FS.analyzePath('/exchange').exists) FS.mkdir('/exchange');
    if (!FS.analyzePath('/exchange/in').exists) FS.mkdir('/exchange/in');
    const input = '/exchange/in/' + file.name.replace(/[\/\\\n]/g, '_');
    // KVTML and .cards are read here, with the browser's XML and zip readers.
    FS.writeFile(input, (await (await deckReader()).pageDeck(bytes)) || bytes);
    const ticked = new Set(parts.kImportChoices.map(({id}) => id).filter((id) => $(id).checked));
    let result = await exchange(parts.importArguments(input, ticked));
    if (result.status === 2 && / exists; --force/.test(result.err) &&
        confirm(result.err.split('\n')[0].replace(/^import: /, '') + '\nReplace it?')) {
      ticked.add('import-force');
      result = await exchange(parts.importArguments(input, ticked));
    }
    // A first line of column titles, as the importer suspects: offered, not taken on a guess.
    if (!ticked.has('import-header') && parts.suspectsHeader(result.err) &&
        confirm(file.name + ': the first line looks like column titles. Import again without it?')) {
      ticked.add('import-header');
      if (result.status === 0) ticked.add('import-force');  // the list it just wrote
      result = await exchange(parts.importArguments(input, ticked));
    }
    FS.unlink(input);
    const report = parts.inPageWords((result.out + result.err).replace(/\/exchange\/in\//g, ''));
    showReport(result.err ? report : '');
    say('import', result.status === 0 ? result.out.trim().replace(/^Wrote /, 'Imported to C: ') : '');
    if (result.status === 0) await page.flushDrives();
  }

  $('import-file').addEventListener('change', async (event) => {
    const chooser = event.target;
    try {
      for (const file of chooser.files) await importFile(file);
    } catch (error) {
      showReport('The import failed: ' + error.message);
    }
    chooser.value = '';
    refreshExportList();
    keyInput.focus({preventScroll: true});
  });

  const exportList = $('export-list');
  function refreshExportList() {
    const FS = page.FS;
    if (!FS || !FS.analyzePath(kDriveRoot + '/C').exists) return;
    const chosen = exportList.value;
    const names = [];
    for (const letter of kDriveLetters) {
      const folder = kDriveRoot + '/' + letter;
      if (!FS.analyzePath(folder).exists) continue;
      for (const name of FS.readdir(folder)) {
        if (/\.lst$/i.test(name)) names.push({label: letter + ':' + name.toUpperCase(), path: folder + '/' + name});
      }
    }
    names.sort((a, b) => a.label.localeCompare(b.label));
    exportList.replaceChildren(...names.map(({label, path}) => {
      const option = document.createElement('option');
      option.value = path;
      option.textContent = label;
      return option;
    }));
    if (names.some(({path}) => path === chosen)) exportList.value = chosen;
  }
  exportList.addEventListener('focus', refreshExportList);

  function download(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    // A phone's browser may have moved the focus to the link.
    keyInput.focus({preventScroll: true});
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // After a control the keys go to the screen again.
  exportList.addEventListener('change', () => keyInput.focus({preventScroll: true}));
  $('export-text').addEventListener('click', async () => {
    keyInput.focus({preventScroll: true});
    const path = exportList.value;
    if (!path) return;
    const stem = path.split('/').pop().replace(/\.[^.]*$/, '');
    if (!page.FS.analyzePath('/exchange').exists) page.FS.mkdir('/exchange');
    const result = await exchange(['export', path, '-o', '/exchange/export.tsv', '--force']);
    showReport(result.err);
    if (result.status !== 0) return;
    download(page.FS.readFile('/exchange/export.tsv'), stem.toLowerCase() + '.tsv',
             'text/tab-separated-values;charset=utf-8');
    page.FS.unlink('/exchange/export.tsv');
  });
  $('export-lst').addEventListener('click', () => {
    keyInput.focus({preventScroll: true});
    const path = exportList.value;
    if (!path) return;
    download(page.FS.readFile(path), path.split('/').pop().toUpperCase(), 'application/octet-stream');
  });

  // ---- Code page ----
  // What a byte of a list shows, as on a PC of the list's country: the
  // address's ?codepage=N, else the one last chosen here, else 437.
  const kCodePageKey = 'travo-codepage';
  const askedCodePage = parts.askedCodePage(query, (() => {
    try { return localStorage.getItem(kCodePageKey); } catch (error) { return null; /* none kept */ }
  })());
  const codePageList = $('code-page');
  page.codePageChosen = (number, choices, problem) => {
    codePageList.replaceChildren(...choices.split('\n').filter((line) => line).map((line) => {
      const [value, languages] = line.split('\t');
      const option = document.createElement('option');
      option.value = value;
      option.textContent = value + ' ' + languages;
      return option;
    }));
    codePageList.value = String(number);
    page.codePage = number;
    if (!problem) {
      say('codepage', '');
      return;
    }
    const asked = askedCodePage ?
      askedCodePage.from + ' code page "' + askedCodePage.number + '", which the trainer does not know' :
      problem.split('\n')[0];
    say('codepage', asked + ': it runs on code page ' + number + '. Choose another under "Code page" below the screen.');
  };
  codePageList.addEventListener('change', () => {
    const chosen = codePageList.value;
    if (page.unsaved && !confirm('The trainer starts again on code page ' + chosen + ', and what is not saved ' +
                                 '(an edited list, colours, options) is lost. Start again?')) {
      codePageList.value = String(page.codePage);
      keyInput.focus({preventScroll: true});
      return;
    }
    leavingOnPurpose = true;
    try { localStorage.setItem(kCodePageKey, chosen); } catch (error) { /* not kept */ }
    // The files are kept at every change; the program starts again on the new page.
    const address = new URL(location.href);
    if (address.searchParams.has('codepage')) address.searchParams.set('codepage', chosen);
    if (address.href === location.href) location.reload(); else location.assign(address.href);
  });

  // ---- Leaving ----
  // The program says, as it waits, whether ending now would lose work: what
  // the window's close button asks about. A reload, the tab's close or a
  // step back asks first then.
  page.unsaved = false;
  page.setUnsaved = (unsaved) => { page.unsaved = unsaved; };
  let leavingOnPurpose = false;
  window.addEventListener('beforeunload', (event) => {
    if (!page.unsaved || programOver || leavingOnPurpose) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- The end ----
  function showEnd(text) {
    page.stopNotes();
    $('trainer').hidden = true;
    $('ended').hidden = false;
    if (text) $('ended-message').textContent = text;
    $('restart').focus();
  }
  page.programEnded = (status, farewell) => {
    programOver = true;
    showEnd(farewell || (status === 0 ? 'Your saved lists and settings stay in this browser.' : ''));
  };
  $('restart').addEventListener('click', () => location.reload());
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) location.reload();
  });

  // Browsers refuse WebAssembly from a file: the page says how to serve it.
  const fromFile = location.protocol === 'file:';
  if (fromFile) {
    const text = 'The trainer must be served by a web server: browsers do not run it from a file. In the ' +
                 'source folder run "sh scripts/web.sh" and open http://127.0.0.1:8080/, or run ' +
                 '"python3 -m http.server" in this folder and open http://127.0.0.1:8000/.';
    $('starting').textContent = text;
    say('file', text);
  }

  // wasm-early.js may have begun Module already.
  window.Module = Object.assign(window.Module || {}, {
    page,
    arguments: [...(askedCodePage ? ['--codepage', askedCodePage.number] : []),
                ...(query.get('args') || '').split(' ').filter((word) => word)],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => showEnd(fromFile ? $('starting').textContent : 'The trainer stopped because of a fault (' + what + '). Your saved files are ' +
                               'kept; start it again to go on.'),
  });
})();
