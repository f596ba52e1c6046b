// Serves a folder on 127.0.0.1 only, with the types a wasm page needs
// (instantiateStreaming wants application/wasm) and the cross-origin isolation
// that lets a page share memory with its workers (threads). Prints "listening PORT".
//   node serve.mjs DIR [PORT]   (PORT 0 or absent: any free port)
// Every answer carries the server's Date, the game's network time in the page.
// For the game's tests: /__stall never answers (the HTTP client's time-out);
// /__date-ahead answers with a Date three days ahead of this machine's clock
// and /__bad-date with one that is no date; /__time-asks says how many GETs
// of / came asking caches for a new answer (the game's time reads).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const root = path.resolve(process.argv[2] || '.');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.json': 'application/json',
};

let timeAsks = 0;
const plain = { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' };
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
  if (rel === '/__stall') return;  // held open until the client gives up
  if (rel === '/__date-ahead') {
    res.writeHead(200, { ...plain, Date: new Date(Date.now() + 3 * 86400e3).toUTCString() }).end('ahead');
    return;
  }
  if (rel === '/__bad-date') { res.writeHead(200, { ...plain, Date: 'yesterday' }).end('bad'); return; }
  if (rel === '/__time-asks') { res.writeHead(200, plain).end(String(timeAsks)); return; }
  if (rel === '/' && /no-cache/.test(req.headers['cache-control'] || '')) timeAsks++;
  let file = path.join(root, rel);
  if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
  if (rel.endsWith('/')) file = path.join(file, 'index.html');
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) { res.writeHead(404).end('not found'); return; }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    });
    fs.createReadStream(file).pipe(res);
  });
});
server.listen(Number(process.argv[3] || 0), '127.0.0.1', () => {
  console.log(`listening ${server.address().port}`);
});
