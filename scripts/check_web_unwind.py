#!/usr/bin/env python3
"""Checks the page's list of functions left out of ASYNCIFY against its code.

   python3 scripts/check_web_unwind.py check MODULE.wat LIST
   python3 scripts/check_web_unwind.py candidates MODULE.wat
   python3 scripts/check_web_unwind.py link DIR LIST -- EMCC-LINK-COMMAND...

MODULE.wat is the page's code as ASYNCIFY sees it (`wasm-dis`, with names).
`link` runs the page's link under EMCC_DEBUG in DIR, remakes that module from
the files emcc keeps there (its own wasm-opt command without ASYNCIFY) and
checks LIST against it: the build of the page's check runs it.

A function left uninstrumented must never be on the stack when the page
waits: the unwind would skip its frame and the resume would run it again, or
not at all. ASYNCIFY assumes that every indirect call, invoke_* (the exception
handler's indirect calls) included, may wait. This check follows them: a
target that is a constant, or a parameter that every caller gives as a
constant, calls those functions; any other indirect call may call every
function of the table with its signature. A function may wait when it can
reach a waiting import that way. The check fails when a name of LIST may wait,
and when a line of LIST matches no function (it would say nothing).
`candidates` prints the functions ASYNCIFY instruments that cannot wait.
"""

import glob
import os
import re
import shlex
import subprocess
import sys
from collections import defaultdict, deque

# The imports ASYNCIFY unwinds at, as emcc 3.1.6 names them to it (`link` reads
# them from emcc's own command): the page's EM_ASYNC_JS calls (__asyncjs__),
# fd_sync (emscripten's fsync waits for IndexedDB) and emscripten's own.
# invoke_* is there because it is an indirect call, which this check follows.
ASYNC_IMPORTS = ('env.emscripten_sleep,env.emscripten_wget,env.emscripten_wget_data,env.emscripten_idb_load,'
                 'env.emscripten_idb_store,env.emscripten_idb_delete,env.emscripten_idb_exists,'
                 'env.emscripten_idb_load_blob,env.emscripten_idb_store_blob,env.SDL_Delay,'
                 'env.emscripten_scan_registers,env.emscripten_lazy_load_code,env.emscripten_fiber_swap,'
                 'wasi_snapshot_preview1.fd_sync,env.__wasi_fd_sync,env._emval_await,env._dlopen_js,'
                 'env.__asyncjs__*').split(',')
# The C library's streams call their FILE's operations through pointers, and
# the page's FILEs are the library's own (files, stdout, strings): none of them
# calls the program back. fopencookie and the memory streams would.
STDIO_CALLERS = {'__shgetc', 'out', 'fflush', 'vsnprintf', '__toread', '__towrite', '__uflow',
                 '__overflow', '__fwritex', 'fseeko', 'ftello', 'fclose', 'fread', 'fwrite',
                 '__stdio_exit', 'close_file', 'fputs', 'fputc', 'putc', 'getc', 'fgetc', 'fgets'}
FILE_OPERATIONS = {'__stdio_read', '__stdio_write', '__stdio_seek', '__stdio_close', 'sn_write',
                   '__string_read', '__emscripten_stdout_seek', '__emscripten_stdout_close'}
OTHER_STREAMS = {'fopencookie', 'fmemopen', 'open_memstream', 'open_wmemstream'}
# operator new and std::terminate call their handlers through pointers: the C++
# library's own, as long as the page links none of the calls that set them.
HANDLER_CALLERS = re.compile(r'operator new\(|std::terminate\(\)|std::__terminate\(')
HANDLER_SETTERS = re.compile(r'std::set_(new_handler|terminate|unexpected)\(')
RUNTIME = re.compile(r'abort|abort_message|__cxa_|__cxxabiv1::|std::')
INVOKE = re.compile(r'(legalimport\$)?invoke_')

FUNC = re.compile(r'^ \(func \$(\S+)(.*)$')
IMPORT = re.compile(r'^ \(import "([^"]*)" "([^"]*)" \(func \$(\S+)(.*)\)\)$')
EXPORT = re.compile(r'^ \(export "[^"]*" \(func \$(\S+)\)\)$')
TYPE = re.compile(r'^ \(type \$(\S+) \(func(.*)\)\)$')
CALL = re.compile(r'^\(call \$(\S+?)\)?$')
CALL_INDIRECT = re.compile(r'^\(call_indirect (?:\$\S+ )?\(type \$(\S+?)\)\)?$')
CONSTANT = re.compile(r'^\(i32\.const (-?\d+)\)$')
PARAMETER = re.compile(r'^\(local\.get \$(\d+)\)$')
WRITE = re.compile(r'^\(local\.(?:set|tee) \$(\d+)')


def signature(text):
    """(params, results) of a function's header or a type's text."""
    params, results = [], []
    for kind, body in re.findall(r'\((param|result)((?: \$\S+)? [^()]*)\)', text):
        kinds = [word for word in body.split() if not word.startswith('$')]
        (params if kind == 'param' else results).extend(kinds)
    return tuple(params), tuple(results)


def unescape(name):
    return re.sub(r'\\([0-9a-f]{2})', lambda match: chr(int(match.group(1), 16)), name)


class Module:
    def __init__(self, path):
        self.types, self.sigs, self.table = {}, {}, [None]
        self.imports, self.exports = set(), set()
        self.import_names = {}                 # function -> module.field
        self.calls = defaultdict(list)         # caller -> [(callee, operand texts)]
        self.indirect = defaultdict(list)      # caller -> [(signature, target text)]
        self.written = defaultdict(set)        # function -> locals it writes
        self.sites = defaultdict(list)         # callee -> [(caller, operand texts)]
        with open(path, encoding='utf-8') as wat:
            body, name = [], None
            for line in wat:
                if line.startswith(' (func '):
                    if name:
                        self.read_body(name, body)
                    match = FUNC.match(line)
                    name, body = match.group(1), []
                    self.sigs[name] = signature(match.group(2))
                elif line.startswith('  '):
                    if name:
                        body.append(line)
                else:
                    if name:
                        self.read_body(name, body)
                        name = None
                    self.read_top(line.rstrip('\n'))
            if name:
                self.read_body(name, body)
        self.by_signature = defaultdict(set)
        for entry in self.table[1:]:
            self.by_signature[self.sigs[entry]].add(entry)
        self.unknown_callers = set(self.table[1:]) | self.exports
        self.handlers_set = any(HANDLER_SETTERS.match(unescape(name)) for name in self.sigs)

    def read_top(self, line):
        if line.startswith(' (type '):
            match = TYPE.match(line)
            if match:
                self.types[match.group(1)] = signature(match.group(2))
        elif line.startswith(' (import '):
            match = IMPORT.match(line)
            if match:
                self.imports.add(match.group(3))
                self.import_names[match.group(3)] = match.group(1) + '.' + match.group(2)
                self.sigs[match.group(3)] = signature(match.group(4))
        elif line.startswith(' (export '):
            match = EXPORT.match(line)
            if match:
                self.exports.add(match.group(1))
        elif line.startswith(' (elem '):
            offset = re.match(r' \(elem (?:\$\S+ )?\(i32\.const (\d+)\)', line)
            if not offset or int(offset.group(1)) != 1 or len(self.table) > 1:
                sys.exit('check_web_unwind: a table other than one segment at 1: ' + line[:80])
            self.table += line.rstrip(')\n').split(' $')[1:]

    def read_body(self, function, lines):
        # Binaryen prints one expression a line, its operands a space deeper.
        texts, children, stack = [], [], []
        for line in lines:
            text = line.strip()
            if not text.startswith('('):
                continue
            depth = len(line) - len(line.lstrip(' '))
            while stack and stack[-1][0] >= depth:
                stack.pop()
            if stack:
                children[stack[-1][1]].append(text)
            texts.append(text)
            children.append([])
            stack.append((depth, len(texts) - 1))
        for text, operands in zip(texts, children):
            written = WRITE.match(text)
            if written:
                self.written[function].add(int(written.group(1)))
            if not text.startswith('(call'):
                continue
            call = CALL.match(text)
            if call:
                self.calls[function].append((call.group(1), operands))
                self.sites[call.group(1)].append((function, operands))
                continue
            indirect = CALL_INDIRECT.match(text)
            if indirect:
                target = operands[-1] if operands else ''
                self.indirect[function].append((self.types[indirect.group(1)], target))


class Graph:
    def __init__(self, module):
        self.module = module
        self.resolving = set()
        self.edges = defaultdict(set)
        for function, calls in module.calls.items():
            for callee, operands in calls:
                self.edges[function].add(callee)
                if INVOKE.match(callee):
                    self.edges[function] |= self.targets(function, operands[0] if operands else '',
                                                         self.invoked_signature(callee))
        for function, calls in module.indirect.items():
            for wanted, target in calls:
                self.edges[function] |= self.targets(function, target, wanted)

    def invoked_signature(self, invoke):
        """What an invoke_* calls: its own signature less the index; None when legalised."""
        if invoke.startswith('legalimport$'):
            return None
        params, results = self.module.sigs[invoke]
        return params[1:], results

    def targets(self, function, text, wanted):
        module = self.module
        constant = CONSTANT.match(text)
        if constant:
            index = int(constant.group(1))
            return {module.table[index]} if 0 < index < len(module.table) else set()
        parameter = PARAMETER.match(text)
        if parameter and (function, text) not in self.resolving:
            index = int(parameter.group(1))
            if (index < len(module.sigs[function][0]) and index not in module.written[function]
                    and function not in module.unknown_callers):
                self.resolving.add((function, text))
                found = set()
                for caller, operands in module.sites[function]:
                    found |= self.targets(caller, operands[index] if index < len(operands) else '',
                                          wanted)
                self.resolving.discard((function, text))
                return found
        if wanted is None:
            found = set(module.table[1:])
        else:
            found = set(module.by_signature[wanted])
        if function in STDIO_CALLERS:
            found &= FILE_OPERATIONS
        if HANDLER_CALLERS.match(unescape(function)) and not module.handlers_set:
            found = {target for target in found if RUNTIME.match(unescape(target))}
        return found


def reached_from(roots, edges):
    """The functions from which one of roots can be reached, with the next step of the way."""
    reverse = defaultdict(set)
    for function, callees in edges.items():
        for callee in callees:
            reverse[callee].add(function)
    step = {root: None for root in roots}
    todo = deque(roots)
    while todo:
        callee = todo.popleft()
        for caller in reverse[callee]:
            if caller not in step:
                step[caller] = callee
                todo.append(caller)
    return step


def way(function, step):
    names = [function]
    while step[names[-1]] is not None:
        names.append(step[names[-1]])
    return ' -> '.join(unescape(name)[:60] for name in names)


def wildcard(pattern):
    return re.compile('.*'.join(re.escape(part) for part in pattern.split('*')) + r'\Z', re.S)


def waiting(module, patterns):
    if OTHER_STREAMS & set(module.sigs):
        sys.exit(f'check_web_unwind: the page opens streams of its own {sorted(OTHER_STREAMS & set(module.sigs))}')
    matchers = [wildcard(pattern) for pattern in patterns if not INVOKE.match(pattern.split('.')[-1])]
    roots = {name for name, full in module.import_names.items() if any(m.match(full) for m in matchers)}
    if not roots:
        sys.exit('check_web_unwind: the page imports none of the calls that wait')
    return reached_from(roots, Graph(module).edges)


def check(wat, listing, patterns=ASYNC_IMPORTS):
    module = Module(wat)
    may_wait = waiting(module, patterns)
    names = {unescape(name): name for name in module.sigs if name not in module.imports}
    failures = 0
    with open(listing, encoding='utf-8') as lines:
        for number, line in enumerate(lines, 1):
            pattern = line.strip()
            if not pattern or pattern.startswith('#'):
                continue
            matcher = wildcard(pattern)
            matched = [name for name in names if matcher.match(name)]
            if not matched:
                print(f'{listing}:{number}: {pattern} matches no function of the page')
                failures += 1
            for name in matched:
                if names[name] in may_wait:
                    print(f'{listing}:{number}: {pattern} matches a function that may wait: '
                          f'{way(names[name], may_wait)}')
                    failures += 1
    if failures:
        print(f'check_web_unwind: {failures} of {listing} would be on the stack at a wait')
        return 1
    print(f'check_web_unwind: no function of {listing} can be on the stack at a wait')
    return 0


def candidates(wat):
    module = Module(wat)
    may_wait = waiting(module, ASYNC_IMPORTS)
    unwinding = {name for name in module.imports if INVOKE.match(name)} | set(may_wait) | set(module.indirect)
    direct = {function: {callee for callee, _ in calls} for function, calls in module.calls.items()}
    for name in sorted(set(reached_from(unwinding, direct)) - set(may_wait) - module.imports):
        print(unescape(name))
    return 0


def link(folder, listing, command):
    """Runs emcc's link keeping its files, then checks LIST on its code before ASYNCIFY."""
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, 'emscripten_temp', '*')):
        os.remove(old)
    environment = dict(os.environ, EMCC_DEBUG='1', EMCC_TEMP_DIR=os.path.abspath(folder))
    linked = subprocess.run(command, env=environment, stderr=subprocess.PIPE, text=True)
    if linked.returncode:
        sys.stderr.write(linked.stderr)
        return linked.returncode
    optimised = [line.split('executed ', 1)[1] for line in linked.stderr.splitlines()
                 if 'successfully executed wasm-opt' in line and '--asyncify' in line]
    finalized = glob.glob(os.path.join(folder, 'emscripten_temp', 'emcc-*-post_finalize.wasm'))
    if len(optimised) != 1 or len(finalized) != 1:
        sys.exit('check_web_unwind: emcc ran no wasm-opt with ASYNCIFY on one finalized module')
    before = os.path.join(folder, 'before-asyncify.wasm')
    arguments = shlex.split(optimised[0])
    output = arguments.index('-o')
    arguments = arguments[:output - 1] + [finalized[0], '-o', before] + arguments[output + 2:]
    patterns = [argument.split('@', 1)[1].split(',') for argument in arguments
                if argument.startswith('--pass-arg=asyncify-imports@')]
    arguments = [argument for argument in arguments
                 if argument not in ('--asyncify', '--strip-debug', '--strip-producers')
                 and not argument.startswith('--pass-arg=asyncify')]
    subprocess.run(arguments, check=True)
    wat = os.path.join(folder, 'before-asyncify.wat')
    subprocess.run([os.path.join(os.path.dirname(arguments[0]), 'wasm-dis'), before, '-o', wat],
                   check=True)
    failed = check(wat, listing, patterns[0] if patterns else ASYNC_IMPORTS)
    if failed and '-o' in command:
        # The link fails with the check: no output that make would take as up to date.
        output = command[command.index('-o') + 1]
        for made in (output, os.path.splitext(output)[0] + '.wasm'):
            if os.path.exists(made):
                os.remove(made)
    return failed


def main(arguments):
    if len(arguments) == 3 and arguments[0] == 'check':
        return check(arguments[1], arguments[2])
    if len(arguments) == 2 and arguments[0] == 'candidates':
        return candidates(arguments[1])
    if len(arguments) > 4 and arguments[0] == 'link' and arguments[3] == '--':
        return link(arguments[1], arguments[2], arguments[4:])
    print(__doc__.strip().split('\n\n')[0], file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
