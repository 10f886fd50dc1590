// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT
// Starts the drill on the page, in four parts: loading its WebAssembly (or
// saying in Russian why the drill cannot run where it cannot), wiring each
// button's click and each answer box's Enter to its handler, keeping the
// board in the tab, and taking a new version of the site. All of the drill
// is in the WebAssembly.
'use strict';
(() => {
    // The page names its own elements besides the controls on this script,
    // by what each is, and the site its WebAssembly and where its first
    // script leaves it compiled (make_site.py).
    const ids = document.currentScript.dataset;
    const messages = {
        browser: 'Этот браузер не может запустить программу: нужен более новый браузер.',
        load: 'Не удалось загрузить программу. Обновите страницу.',
        abort: 'Программа остановилась из-за ошибки. Обновите страницу.',
        // No browser lets a page from a disk ask for its WebAssembly; the
        // one-file copy carries its own.
        disk: 'Эта страница открывается только с сайта. С диска откройте файл ' + ids.single +
            ' из этой же папки.',
    };
    const fromDisk = location.protocol === 'file:' && !document.getElementById(ids.embedded);

    // The site's page compiles its WebAssembly from its first script on,
    // beside the scripts (make_site.py); the single file carries its own.
    const wasmFile = ids.wasm;
    const SELF_CHECK_WAIT = 3000;
    const RELOADED_AT = 'number-systems reloaded at';
    const RELOAD_SPACING = 3600 * 1000;
    const early = wasmFile && !fromDisk && self[ids.module] || null;
    if (document.readyState === 'loading')
        document.addEventListener('DOMContentLoaded', run);
    else
        run();

    function run() {
        const page = {
            board: document.getElementById(ids.board),
            message: document.getElementById(ids.message),
            embedded: document.getElementById(ids.embedded),
            stopped: null,
            refused: false,
        };
        // A page policy that refuses WebAssembly says so before compiling fails.
        document.addEventListener('securitypolicyviolation', event => {
            if (event.blockedURI === 'wasm-eval' || event.blockedURI === 'eval') {
                page.refused = true;
                if (page.stopped)
                    stop(page, 'browser');
            }
        });
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
            (page.embedded && typeof DecompressionStream !== 'function')) {
            stop(page, 'browser');
            return;
        }
        if (fromDisk) {
            stop(page, 'disk');
            return;
        }
        (page.embedded ? start(page) : loaderRun().then(() => start(page))).catch(() => stop(page, 'load'));
        keepForOffline(page);
    }

    // Loading.

    function stop(page, reason) {
        // Firefox reports a policy's refusal only after the failure it
        // caused, and the refusal says more.
        if (page.stopped && !(page.stopped === 'load' && reason === 'browser'))
            return;
        page.stopped = reason;
        page.board.hidden = true;
        page.message.textContent = messages[reason];
        page.message.hidden = false;
    }

    function refusedBy(page, error) {
        return page.refused || /Content Security Policy|Refused to compile|blocked by CSP/.test(
            String(error && error.message));
    }

    function start(page) {
        if (typeof NumberSystems !== 'function')
            return Promise.reject(new Error('no loader'));
        const drillReady = NumberSystems({
            instantiateWasm(imports, receive) {
                compile(page, imports).then(result => receive(result.instance, result.module),
                    error => stop(page, refusedBy(page, error) ? 'browser' : 'load'));
                return {};
            },
            onAbort() {
                stop(page, 'abort');
            },
        });
        return Promise.all([drillReady, newerVersion(page)]).then(([module, newer]) => {
            if (page.stopped)
                return;
            if (newer) {
                location.reload();
                return;
            }
            const drill = entries(module);
            drill.deal();
            wire(page, drill, keepTheBoard(page, drill));
            delete page.board.dataset.loading;
            layOut(page, drill);
            performance.mark('dealt');
        });
    }

    // What the WebAssembly gives the page (Page.cpp), each by what it does:
    // a loader without one of them does not load. The controls are there
    // once it has dealt, in the order it numbers them (PageBoard.h).
    function entries(module) {
        const drill = {deal: module._FormCreate, click: module._Click, keep: module._Keep, reshow: module._Reshow,
            layOut: module._LayOut};
        for (const [what, entry] of Object.entries(drill)) {
            if (typeof entry !== 'function')
                throw new Error('the loader has nothing to ' + what);
        }
        drill.controls = () => module.controls;
        return drill;
    }

    function compile(page, imports) {
        if (page.embedded)
            return inflate(page.embedded.textContent).then(bytes => WebAssembly.instantiate(bytes, imports));
        const bytes = response => response.then(answer => {
            if (!answer.ok)
                throw new Error(wasmFile + ': ' + answer.status);
            return answer.arrayBuffer();
        }).then(buffer => WebAssembly.instantiate(buffer, imports));
        const streamed = response => {
            if (!WebAssembly.instantiateStreaming)
                return bytes(response);
            // A host that sends WebAssembly under another type still sends it whole.
            return WebAssembly.instantiateStreaming(response, imports)
                .catch(error => error instanceof TypeError ? bytes(response) : Promise.reject(error));
        };
        // What the page could not compile early it asks for again, as a
        // host that sends WebAssembly under another type still sends it
        // whole; a file that cannot be had or compiled, once more past the
        // browser's cache, which may keep one a host was still writing.
        const asked = () => streamed(fetch(wasmFile, {credentials: 'same-origin'})).catch(error => refusedBy(page, error)
            ? Promise.reject(error) : streamed(fetch(wasmFile, {credentials: 'same-origin', cache: 'reload'})));
        if (!early)
            return asked();
        return early.then(module => WebAssembly.instantiate(module, imports).then(instance => ({instance, module})),
            error => refusedBy(page, error) ? Promise.reject(error) : asked());
    }

    // The single file carries its WebAssembly gzipped, for the browser to inflate.
    function inflate(base64) {
        const gzipped = new Blob([decode(base64)]).stream();
        return new Response(gzipped.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    }

    function decode(base64) {
        const text = atob(base64.trim());
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i)
            bytes[i] = text.charCodeAt(i);
        return bytes;
    }

    // The loader is deferred and this script is not, so this script may run
    // before the loader, after it, or after it failed. Its own events say
    // which, and by the window's load every script has run or failed.
    function loaderRun() {
        if (typeof NumberSystems === 'function')
            return Promise.resolve();
        if (document.readyState === 'complete')
            return loadAgain();
        const loader = document.getElementById(ids.loader);
        return new Promise((resolve, reject) => {
            const ran = () => typeof NumberSystems === 'function' ? resolve() : reject(new Error('no loader'));
            loader.addEventListener('load', ran);
            loader.addEventListener('error', reject);
            addEventListener('load', ran);
        }).catch(() => loadAgain());
    }

    // The loader, where it did not run, once more past the browser's cache
    // (into which it goes for the next visit), and run under an address
    // never asked for before, which neither the page nor that cache holds.
    function loadAgain() {
        const loader = document.getElementById(ids.loader);
        return fetch(loader.src, {credentials: 'same-origin', cache: 'reload'}).then(answer => {
            if (!answer.ok)
                throw new Error(loader.src + ': ' + answer.status);
            return new Promise((resolve, reject) => {
                const again = document.createElement('script');
                again.src = loader.src + '?' + Date.now();
                again.onload = resolve;
                again.onerror = reject;
                document.head.append(again);
            });
        });
    }

    // Wiring.

    function wire(page, drill, keeper) {
        const level = page.board.querySelector('.level');
        drill.controls().forEach((button, number) => {
            if (button.tagName !== 'BUTTON')
                return;
            button.addEventListener('click', () => {
                if (page.stopped)
                    return;
                const before = level.textContent;
                drill.click(number);
                keeper.afterFrame();
                // After an advance, where the page reflows, the new exercises
                // lie far above "Далее": the view goes back to the level and
                // the first row. The focus stays; screen readers hear the level.
                if (level.textContent !== before && page.board.getBoundingClientRect().top < 0)
                    page.board.scrollIntoView({block: 'start'});
            });
        });
        for (const box of page.board.querySelectorAll('input[data-button]')) {
            const button = document.getElementById(box.dataset.button);
            box.addEventListener('keydown', event => {
                if (event.key === 'Enter' && !event.isComposing) {
                    event.preventDefault();
                    button.click();
                }
            });
        }
    }

    // The drill places the controls for their texts once the board is
    // shown, as it measures them, and again whenever the room changes: a
    // resized or zoomed window, or one that turns to the reflowed layout.
    function layOut(page, drill) {
        drill.layOut();
        let asked = false;
        addEventListener('resize', () => {
            if (asked)
                return;
            asked = true;
            requestAnimationFrame(() => {
                asked = false;
                if (!page.stopped)
                    drill.layOut();
            });
        });
    }

    // Keeping the board.

    function keepTheBoard(page, drill) {
        // The tab keeps the board at every change: the learner's in any box
        // at once, the drill's at a click once the browser has shown what
        // it did, as the tab takes a board that holds a pasted answer of a
        // million digits slower than the drill checks it; and whatever is
        // still to keep as the page goes out of sight or away.
        let due = false;
        const keep = () => {
            due = false;
            if (!page.stopped)
                drill.keep();
        };
        const keepDue = () => {
            if (due)
                keep();
        };
        page.board.addEventListener('input', keep, {capture: true});
        addEventListener('pagehide', keepDue);
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden')
                keepDue();
        });
        // WebKit empties the boxes that have no form memory when it shows
        // again a page it kept for the Back button, in a task of its own that
        // may come after any of the page's: while the page is kept, they
        // have it. The page then comes back as the tab kept it besides.
        const forgetful = page.board.querySelectorAll('[autocomplete="off"]');
        addEventListener('pagehide', event => {
            if (event.persisted) {
                for (const box of forgetful)
                    box.removeAttribute('autocomplete');
            }
        });
        addEventListener('pageshow', event => {
            if (!event.persisted)
                return;
            for (const box of forgetful)
                box.setAttribute('autocomplete', 'off');
            setTimeout(() => page.stopped || drill.reshow());
        });
        return {
            afterFrame() {
                if (due)
                    return;
                due = true;
                requestAnimationFrame(() => setTimeout(keepDue));
            },
        };
    }

    // Updates.

    // Over plain HTTP no service worker brings a new version, and a browser
    // may keep the page for days by its age alone: the page asks for itself
    // once a visit past that cache, and a page that names another loader is
    // a new version, taken at once (the board comes back from the tab).
    // Not for long, as the learner waits for it: the request ends with the
    // wait, or as the learner leaves, as Chromium keeps its cache entry of
    // the page locked while one is open, and a reload or a second tab
    // would wait for it too.
    function newerVersion(page) {
        if (page.embedded || !/^https?:$/.test(location.protocol) ||
            (navigator.serviceWorker && navigator.serviceWorker.controller))
            return Promise.resolve(false);
        const running = document.getElementById(ids.loader).getAttribute('src');
        const ending = typeof AbortController === 'function' ? new AbortController() : null;
        const asked = fetch(location.href, {cache: 'no-cache', credentials: 'same-origin',
                                            signal: ending ? ending.signal : undefined})
            .then(answer => answer.ok ? answer.text() : '')
            .then(text => {
                const loader = new DOMParser().parseFromString(text, 'text/html').getElementById(ids.loader);
                const found = loader && loader.getAttribute('src');
                return Boolean(found) && found !== running && mayReload();
            })
            .catch(() => false);
        const end = () => ending && ending.abort();
        addEventListener('beforeunload', end);
        const waited = new Promise(resolve => setTimeout(resolve, SELF_CHECK_WAIT, false));
        return Promise.race([asked, waited]).then(newer => {
            removeEventListener('beforeunload', end);
            end();
            return newer;
        });
    }

    // A tab reloads for a new version once an hour at most, however the
    // version is named: a host or a filter that writes something of its own
    // into every answer, or something between that keeps the old page
    // still, would otherwise have it reload for ever. Where the tab keeps
    // nothing, it never does.
    function mayReload() {
        try {
            const last = Number(sessionStorage.getItem(RELOADED_AT));
            if (last && Math.abs(Date.now() - last) < RELOAD_SPACING)
                return false;
            sessionStorage.setItem(RELOADED_AT, String(Date.now()));
            return sessionStorage.getItem(RELOADED_AT) !== null;
        } catch (error) {
            return false;
        }
    }

    // After one visit the page opens with no network. A page opened from
    // disk has nowhere to keep it. Where the site cannot be kept (a host or
    // a filter that changes the page, a file missing), the page goes on
    // from the network, and the console says why.
    function keepForOffline(page) {
        if (page.embedded || !('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol))
            return;
        const notKept = reason => console.warn('number-systems: not kept for use offline: ' + reason);
        navigator.serviceWorker.addEventListener('message', event => {
            if (event.data && typeof event.data.notKept === 'string')
                notKept(event.data.notKept);
        });
        navigator.serviceWorker.startMessages();
        const register = () => navigator.serviceWorker.register('sw.js').catch(error => notKept(String(error)));
        if (document.readyState === 'complete')
            register();
        else
            addEventListener('load', register);
    }
})();
