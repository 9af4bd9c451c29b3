'use strict';
// Draws the trainer's frames into the canvas off the page's main thread: each
// frame reaches the compositor from here, and the main thread stays idle
// between the program's steps. A frame is its changed parts in the
// program's colours, as travoPageParts.readFrame reads them.
importScripts('travo-page-parts.js');
let context = null;
self.onmessage = ({data}) => {
  if (data.canvas) {
    context = data.canvas.getContext('2d', {alpha: false});
    return;
  }
  if (!context) return;
  const {palette, parts} = travoPageParts.readFrame(new Uint8Array(data));
  for (const part of parts) {
    context.putImageData(new ImageData(travoPageParts.partRgba(part, palette), part.width, part.height), part.x, part.y);
  }
};
