// The peer of psd_document_bench: ag-psd (npm) reading and writing the same
// file. Install it outside the source tree (scripts/install-npm-peers.sh puts
// it in build/npm) and run: NODE_PATH=build/npm/node_modules node
// ag_psd_bench.js /tmp/velmor_psd_bench.psd [runs] [read]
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

// The fastest and the median of the runs, in milliseconds, and the last result.
function timed(action) {
  const times = [];
  let result;
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint();
    result = action();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  times.sort((a, b) => a - b);
  return [times[0], times[Math.floor(times.length / 2)], result];
}

// Node cannot reset its peak: what is resident with the file read is the
// floor the reads' peak is counted from.
const residentBefore = process.memoryUsage().rss / (1024 * 1024);
let readMs, readMedian, psd;
try {
  [readMs, readMedian, psd] = timed(() => readPsd(input, { useImageData: true }));
} catch (error) {
  // ag-psd reads no CMYK file, for one: there is no peer figure to give.
  console.log(`ag-psd read failed: ${error.message}`);
  process.exit(0);
}
const readPeak = process.resourceUsage().maxRSS / 1024;
console.log(`ag-psd read  ${readMs.toFixed(1)} ms (median ${readMedian.toFixed(1)})  ${(megabytes / (readMs / 1000)).toFixed(1)} MB/s`);
// Some files ag-psd reads it cannot write back (a group with image data):
// the read figure still stands. A fourth argument "read" leaves the writes
// out, for runs that alternate with ours.
if (process.argv[4] !== 'read') try {
  const [writeMs, writeMedian, output] = timed(() => writePsd(psd, { compress: true }));
  console.log(`ag-psd write ${writeMs.toFixed(1)} ms (median ${writeMedian.toFixed(1)})  ${(output.byteLength / (1024 * 1024) / (writeMs / 1000)).toFixed(1)} MB/s`);
} catch (error) {
  console.log(`ag-psd write failed: ${error.message}`);
}
console.log(`ag-psd read peak rss ${readPeak.toFixed(0)} MB, ${(readPeak - residentBefore).toFixed(0)} MB above the ${residentBefore.toFixed(0)} MB resident before the reads; file ${megabytes.toFixed(1)} MB`);
if (process.argv[4] !== 'read') console.log(`ag-psd peak rss after the writes ${(process.resourceUsage().maxRSS / 1024).toFixed(0)} MB`);
