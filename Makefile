# Entry points: `make run` builds and starts the program, `make test` builds and runs
# every test. Both install missing Debian packages first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CTEST_ARGS ?=

# Tests need an X server for the GUI tier; use a private Xvfb when none is set.
ifeq ($(DISPLAY),)
XRUN := xvfb-run -a -s '-screen 0 1280x1024x24'
endif

.PHONY: run test configure build program deps package bench asan-test clean web web-serve

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# Everything, the tests and benchmarks too.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the program needs: itself, its offscreen helper, textures, maps and icons.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target program

run: program
	cd $(BUILD)/bin && ./orvane

# The Debian package, in $(BUILD).
package: program
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && $(XRUN) ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# Every benchmark, one after another on one pinned core (where taskset exists), with
# Bullet installed for the peer comparison of the collision queries.
BENCH_PIN ?= $(shell command -v taskset >/dev/null && echo taskset -c 1)
bench:
	./scripts/install-deps --bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD)/bin && for b in *_bench; do echo "== $$b"; $(BENCH_PIN) ./$$b || exit 1; done
	# Every demo on a recorded path (data/paths): realistic movement, the same frames each run.
	cd $(BUILD)/bin && for p in $(CURDIR)/data/paths/*.txt; do echo "== $$p"; \
	  $(BENCH_PIN) ./orvane --benchmark --replay $$p || exit 1; done

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer (the GUI tests
# run the sanitized program; leaks inside system libraries are suppressed by name).
# intercept_tls_get_addr=0: LeakSanitizer's scan of dynamic TLS crashes it ("Tracer
# caught signal 11") in a process that loaded Mesa's drivers; leaks are still reported.
asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BENCHMARKS=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(XRUN) ctest --output-on-failure -j $(JOBS) -L 'unit|gl|gui'

# The browser build: $(WEB_BUILD) becomes a static site (index.html, page.js, page.css,
# orvane.js, orvane.wasm, orvane.data) that any web server can serve as it is.
# Debian's emscripten runs its JavaScript tools with node, which finds their modules
# only through NODE_PATH, and its driver with python3, which must be Debian's own. Its
# cache of system libraries comes built with the package and frozen (read only, so any
# user can build).
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 EM_PYTHON=/usr/bin/python3
web: deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on http://127.0.0.1:$(WEB_PORT)/ for a browser on this machine.
web-serve: web
	@echo "Serving $(WEB_BUILD) on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends it)"
	cd $(WEB_BUILD) && /usr/bin/python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
