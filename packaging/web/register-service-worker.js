// Registers the page's service worker, which keeps the page's files for playing offline.
'use strict';
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    // The worker keeps only the program the page chose for this browser (index.html).
    const program = window.tevrolinProgram;
    const script = 'service-worker.js' + (program ? '?program=' + program : '');
    navigator.serviceWorker.register(script).catch((error) => {
      console.log('the page cannot be kept for offline play: ' + error.message);
    });
  });
}
