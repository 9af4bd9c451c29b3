'use strict';
// The program's WebAssembly is fetched and compiled from the moment the page
// starts, before the page's own scripts run and beside the download and
// parse of travo.js rather than after it: on a slow processor the first menu
// comes a good part sooner. The page's script adds the rest of Module.

(() => {
  if (!window.WebAssembly || !window.fetch) return;
  const Module = window.Module = window.Module || {};
  const compiled = fetch('travo.wasm', {credentials: 'same-origin'}).then((response) => {
    if (!response.ok) throw new Error('travo.wasm: ' + response.status + ' ' + response.statusText);
    // A host that does not name the type refuses the streaming compile.
    const typed = /^application\/wasm/.test(response.headers.get('Content-Type') || '');
    return typed && WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response) :
      response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });
  compiled.catch(() => {});  // reported when the program asks for it
  Module.instantiateWasm = (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => Module.onAbort('the program could not be loaded: ' + (error.message || error)));
    return {};
  };
})();
