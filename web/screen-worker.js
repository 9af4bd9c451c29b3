'use strict';
// Draws the trainer's frames into the canvas off the page's main thread: each
// frame reaches the compositor from here, and the main thread stays idle
// between the program's steps. A frame is its changed parts, one after
// another in `pixels`, with their x, y, width and height in `rects`.
let context = null;
self.onmessage = ({data}) => {
  if (data.canvas) {
    context = data.canvas.getContext('2d', {alpha: false});
    return;
  }
  const {pixels, rects} = data;
  for (let i = 0, at = 0; context && i < rects.length; i += 4) {
    const [x, y, width, height] = rects.slice(i, i + 4);
    const size = width * height * 4;
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels, at, size), width, height), x, y);
    at += size;
  }
};
