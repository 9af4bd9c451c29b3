'use strict';
// Draws the trainer's frames into the canvas off the page's main thread: each
// frame reaches the compositor from here, and the main thread stays idle
// between the program's steps.
let context = null;
self.onmessage = ({data}) => {
  if (data.canvas) {
    context = data.canvas.getContext('2d', {alpha: false});
    return;
  }
  const {pixels, x, y, width, height} = data;
  if (context) context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), x, y);
};
