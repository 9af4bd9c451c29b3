// scripts/check_web_unwind.py on small modules in binaryen's text: which
// listed functions it finds may be on the stack at a wait.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

const script = fileURLToPath(new URL('../../scripts/check_web_unwind.py', import.meta.url));

// `wait` unwinds (an EM_ASYNC_JS import), `log` does not; `invoke_vi` is the
// exception handler's call of a table entry; the table holds `waits` and `sums`.
const kModule = `(module
 (type $i32_=>_none (func (param i32)))
 (import "env" "__asyncjs__wait" (func $wait))
 (import "env" "log" (func $log (param i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (elem (i32.const 1) $waits $sums)
 (export "main" (func $main))
 (func $waits (param $0 i32)
  (call $wait)
 )
 (func $sums (param $0 i32)
  (call $log
   (local.get $0)
  )
 )
 (func $parser (param $0 i32)
  (call $sums
   (local.get $0)
  )
 )
 (func $menu (param $0 i32)
  (call $parser
   (local.get $0)
  )
  (call $waits
   (local.get $0)
  )
 )
 (func $invokes_sums (param $0 i32)
  (call $invoke_vi
   (i32.const 2)
   (local.get $0)
  )
 )
 (func $invokes_waits (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
 (func $invokes_any (param $0 i32)
  (call $invoke_vi
   (local.get $0)
   (local.get $0)
  )
 )
 (func $calls_given (param $0 i32) (param $1 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $1)
  )
 )
 (func $gives_sums (param $0 i32)
  (call $calls_given
   (local.get $0)
   (i32.const 2)
  )
 )
 (func $calls_stored (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $main
  (call $menu
   (i32.const 0)
  )
  (call $invokes_any
   (i32.load
    (i32.const 0)
   )
  )
  (call $gives_sums
   (i32.const 0)
  )
 )
)
`;

function run(listed, module = kModule) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'travo-unwind-'));
  try {
    fs.writeFileSync(path.join(folder, 'page.wat'), module);
    fs.writeFileSync(path.join(folder, 'list.txt'), `# a comment\n${listed.join('\n')}\n`);
    const result = spawnSync('python3', [script, 'check', path.join(folder, 'page.wat'), path.join(folder, 'list.txt')],
                             {encoding: 'utf8'});
    return {status: result.status, out: result.stdout + result.stderr};
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

describe('the check of the functions left out of ASYNCIFY', () => {
  test('code that reaches no wait passes, by direct calls, a constant invoke or a constant given', () => {
    const {status, out} = run(['parser', 'sums', 'invokes_sums', 'gives_sums', 'calls_given']);
    assert.equal(status, 0, out);
  });

  test('a function that reaches a wait fails, with the way there', () => {
    for (const [name, way] of [['menu', 'menu -> waits -> wait'], ['invokes_waits', 'invokes_waits -> waits -> wait'],
                               ['invokes_any', 'invokes_any -> waits -> wait'], ['calls_stored', 'calls_stored -> waits']]) {
      const {status, out} = run(['parser', name]);
      assert.equal(status, 1, `${name}: ${out}`);
      assert.match(out, new RegExp(`list\\.txt:3: ${name} matches a function that may wait: ${way}`), out);
    }
  });

  test('a pattern matches by wildcard, and one that matches nothing fails', () => {
    assert.equal(run(['invokes_s*']).status, 0);
    assert.equal(run(['invokes_*']).status, 1);
    const {status, out} = run(['parser', 'no_such_function*']);
    assert.equal(status, 1);
    assert.match(out, /no_such_function\* matches no function of the page/);
  });

  test('a caller that gives a waiting function makes the called one wait', () => {
    const givesWaits = kModule.replace(' (func $main\n', ` (func $gives_waits (param $0 i32)
  (call $calls_given
   (local.get $0)
   (i32.const 1)
  )
 )
 (func $main\n`);
    assert.equal(run(['gives_sums']).status, 0);
    const {status, out} = run(['calls_given'], givesWaits);
    assert.equal(status, 1, out);
    assert.match(out, /calls_given -> waits -> wait/);
  });

  test('a given function written over before the call is any function of its signature', () => {
    const overwritten = kModule.replace(`  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $1)`, `  (local.set $1
   (i32.load
    (local.get $0)
   )
  )
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $1)`);
    const {status, out} = run(['calls_given'], overwritten);
    assert.equal(status, 1, out);
  });
});
