'use strict';
// Keeps the page for use without a network: registers the service worker, and
// when a new build of the page has been fetched and kept beside the one in
// use, says so and lets the user start it (the one in use stays until then).

(() => {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const offer = document.getElementById('update');
  const startNew = document.getElementById('update-start');
  let waiting = null;
  let reloadWanted = false;

  function offerNewVersion(worker) {
    waiting = worker;
    offer.hidden = false;
  }

  startNew.addEventListener('click', () => {
    if (!waiting) return;
    reloadWanted = true;
    waiting.postMessage('take-the-new-version');
  });
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloadWanted) location.reload();
  });

  // After the first screen: on a first visit the worker fetches every file
  // again to keep it, which would slow the start it does not help.
  const kAfterStartMs = 1000;
  window.addEventListener('load', () => setTimeout(register, kAfterStartMs));
  function register() {
    navigator.serviceWorker.register('service-worker.js').then((registration) => {
      // The first visit installs it for the next one: nothing to offer then.
      if (registration.waiting && navigator.serviceWorker.controller) offerNewVersion(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offerNewVersion(worker);
        });
      });
    }, (error) => {
      const say = window.Module && window.Module.page && window.Module.page.say;
      if (say) say('offline', 'This browser does not keep the trainer for use without a network (' + error.message + ').');
    });
  }
})();
