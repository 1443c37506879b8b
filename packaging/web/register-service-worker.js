// Registers the page's service worker, which keeps the page's files for playing offline.
'use strict';
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.log('the page cannot be kept for offline play: ' + error.message);
    });
  });
}
