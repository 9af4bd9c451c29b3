'use strict';
// A list by link: "Share as link" puts the chosen .LST file itself, deflated,
// in the fragment of the page's address (after "#", which no server is sent).
// Opened in any browser, the page offers to add the list to that browser's
// drive C: under its name, and asks before it replaces one of the same name.

(() => {
  const page = window.Module.page;
  const $ = (id) => document.getElementById(id);
  const kDriveC = '/drives/C';
  const kListName = /^[A-Z0-9_$~!#%&'@^`{}()-]{1,8}\.LST$/;
  // Far above any list the trainer holds; a link that inflates past it is not one of ours.
  const kMostBytes = 4 << 20;

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64Url(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function throughStream(bytes, stream) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      length += value.length;
      if (length > kMostBytes) {
        reader.cancel().catch(() => {});
        throw new Error('it holds more than a list');
      }
      parts.push(value);
    }
    const out = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  // The address that holds `bytes`, the list `name`, made under `codePage`.
  async function linkFor(name, bytes, codePage) {
    const base = location.href.replace(/#.*$/, '');
    const head = base + '#list=' + encodeURIComponent(name) + (codePage ? '&cp=' + codePage : '');
    if (!window.CompressionStream) return head + '&b=' + toBase64Url(bytes);
    return head + '&z=' + toBase64Url(await throughStream(bytes, new CompressionStream('deflate-raw')));
  }
  page.linkFor = linkFor;

  $('share-link').addEventListener('click', async () => {
    const path = $('export-list').value;
    const box = $('share');
    const field = $('share-url');
    if (!path || !page.FS) return;
    const name = path.split('/').pop().toUpperCase();
    try {
      const link = await linkFor(name, page.FS.readFile(path), page.codePage);
      field.value = link;
      $('share-label').textContent = 'Link to ' + name + ' (' + link.length + ' characters): open it in any browser to add the list there';
      box.hidden = false;
      field.focus();
      field.select();
      const copied = navigator.clipboard ? await navigator.clipboard.writeText(link).then(() => true, () => false) : false;
      page.say('share', copied ? 'The link to ' + name + ' is copied.' : 'Copy the link to ' + name + ' from the field above.');
    } catch (error) {
      page.say('share', 'No link was made for ' + name + ': ' + error.message);
    }
  });

  // ---- Opening a link ----
  function listInAddress() {
    if (!location.hash.startsWith('#list=')) return null;
    const fields = new URLSearchParams(location.hash.slice(1));
    return {name: (fields.get('list') || '').toUpperCase(), codePage: fields.get('cp'),
            deflated: fields.get('z'), plain: fields.get('b')};
  }
  function forgetAddress() {
    history.replaceState(history.state, '', location.href.replace(/#.*$/, ''));
  }

  async function offerList() {
    const shared = listInAddress();
    if (!shared || !page.drivesMounted) return;
    forgetAddress();  // asked once: a reload does not ask again
    const {name} = shared;
    try {
      if (!kListName.test(name)) throw new Error('"' + name + '" is not the name of a list');
      let bytes;
      if (shared.deflated !== null) {
        if (!window.DecompressionStream) throw new Error('this browser cannot open compressed links');
        bytes = await throughStream(fromBase64Url(shared.deflated), new DecompressionStream('deflate-raw'));
      } else if (shared.plain !== null) {
        bytes = fromBase64Url(shared.plain);
      } else {
        throw new Error('the link holds no list');
      }
      const FS = page.FS;
      const existing = FS.readdir(kDriveC).find((file) => file.toUpperCase() === name);
      const other = shared.codePage && String(shared.codePage) !== String(page.codePage) ?
        '\n(It was made under code page ' + shared.codePage + '; this page shows code page ' + page.codePage + '.)' : '';
      const question = existing ?
        name + ' exists on C:. Replace it with the list of the link (' + bytes.length + ' bytes)?' + other :
        'Add the list ' + name + ' (' + bytes.length + ' bytes) of the link to drive C:?' + other;
      if (!confirm(question)) {
        page.say('share', name + ' of the link was not added.');
        return;
      }
      FS.writeFile(kDriveC + '/' + (existing || name), bytes);
      await page.flushDrives();
      page.say('share', 'Added ' + name + ' to C: from the link: press L to load it.');
    } catch (error) {
      page.say('share', 'The link\'s list was not added: ' + (error.message || error) + '.');
    }
  }
  document.addEventListener('travo-drives', offerList);
  window.addEventListener('hashchange', offerList);
})();
