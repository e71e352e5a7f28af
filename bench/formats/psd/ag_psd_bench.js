// The peer of psd_document_bench: ag-psd (npm) reading and writing the same
// file. Install it in a scratch folder outside the repository
// (npm install ag-psd) and run: NODE_PATH=<folder>/node_modules node
// ag_psd_bench.js /tmp/velmor_psd_bench.psd
const fs = require('fs');
const { readPsd, writePsd, initializeCanvas } = require('ag-psd');

// Pixel data only: no canvas library is needed for plain image data.
function createImageData(width, height) {
  return { width, height, data: new Uint8ClampedArray(width * height * 4) };
}
initializeCanvas((width, height) => ({
  width, height,
  getContext: () => ({ createImageData, putImageData() {}, getImageData: (x, y, w, h) => createImageData(w, h) }),
}), createImageData);

const path = process.argv[2] || '/tmp/velmor_psd_bench.psd';
const input = fs.readFileSync(path);
const megabytes = input.length / (1024 * 1024);
const runs = Number(process.argv[3] || 3);

function best(action) {
  let fastest = Infinity;
  let result;
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    result = action();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return [fastest, result];
}

const [readMs, psd] = best(() => readPsd(input, { useImageData: true }));
const [writeMs, output] = best(() => writePsd(psd, { compress: true }));
console.log(`ag-psd read  ${readMs.toFixed(1)} ms  ${(megabytes / (readMs / 1000)).toFixed(1)} MB/s`);
console.log(`ag-psd write ${writeMs.toFixed(1)} ms  ${(output.byteLength / (1024 * 1024) / (writeMs / 1000)).toFixed(1)} MB/s`);
console.log(`ag-psd peak rss ${(process.memoryUsage().rss / (1024 * 1024)).toFixed(0)} MB (current), file ${megabytes.toFixed(1)} MB`);
