# Set-up, build, run and test in one step each; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SANITIZE ?= OFF
# The sanitizer pass and the fuzzers build beside the normal build.
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
FUZZ_CC ?= clang-14
# The package groups of scripts/deps.sh beyond building and running; a target adds its own.
DEPS_FOR ?=

# The web build (WebAssembly, emscripten) and the port its local server listens on.
WEB_BUILD ?= build-web
WEB_PORT ?= 8033
# Debian's emscripten needs Debian's JavaScript modules (acorn) beside its own tools.
WEB_ENV = NODE_PATH=/usr/share/nodejs
# Whether the web build also holds the suites that run under node (make test-web).
WEB_TESTS ?= OFF

.PHONY: deps configure app build run test test-sanitize test-sanitize-clang fuzz bench package clean web serve-web test-web bench-web

deps:
	@scripts/deps.sh $(DEPS_FOR)

configure: deps
	@cmake -S . -B $(BUILD) -DSEXTET_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS) >/dev/null

# The app alone, all that running needs.
app: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sextet

# Everything: the app, the tools, the package files, every test, benchmark and fuzz replay.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: app
	$(BUILD)/app/sextet $(ARGS)

test: DEPS_FOR += test
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again with AddressSanitizer and UBSan, halting on the first report.
test-sanitize:
	@$(MAKE) --no-print-directory test SANITIZE=ON BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="-DSEXTET_BENCH=OFF $(CMAKE_FLAGS)"

# The same with clang, whose UBSan checks a little more; not part of CI.
test-sanitize-clang:
	@CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) $(MAKE) --no-print-directory test SANITIZE=ON BUILD=build-clang-asan \
	  CMAKE_FLAGS="-DSEXTET_BENCH=OFF $(CMAKE_FLAGS)" DEPS_FOR="test fuzz"

# libFuzzer over every reader of outside bytes, FUZZ_SECONDS each, from the seeds in
# fuzz/corpus (what a run learns stays in the build folder). A crash input is left in
# $(FUZZ_BUILD)/crashes/<target>/; keep it in fuzz/crashes/<target>/ and the replay suite runs
# it in every build from then on.
fuzz: DEPS_FOR += fuzz
fuzz: deps
	@CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S . -B $(FUZZ_BUILD) -DSEXTET_FUZZ=ON -DSEXTET_TESTS=OFF -DSEXTET_BENCH=OFF \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@scripts/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(JOBS)

bench: build
	@for b in $$(find $(BUILD)/bench -name "bench_*" -type f -executable | sort); do echo "== $$b"; "$$b" || exit 1; done

package: DEPS_FOR += package
package: build
	@cd $(BUILD) && cpack -G DEB

# The app for a browser in $(WEB_BUILD)/dist/: the libraries come from Debian's source
# packages, built once (scripts/web_libs.sh).
web: DEPS_FOR += web
web: deps
	@prefix=$$($(WEB_ENV) scripts/web_libs.sh $(WEB_BUILD)) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DSEXTET_WEB_PREFIX="$$prefix" -DSEXTET_WEB_TESTS=$(WEB_TESTS) >/dev/null && \
	  $(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target sextet
	@echo "web: $(WEB_BUILD)/dist/ ($$(du -sh $(WEB_BUILD)/dist | cut -f1))"

# Serves the page with its board (sextet-server, a board file in the web build's folder) on
# this machine only; README.md says how a phone reaches it.
serve-web: web
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD) -j $(JOBS) --target sextet-server
	@$(BUILD)/server/sextet-server --listen 127.0.0.1:$(WEB_PORT) --db sqlite:$(WEB_BUILD)/board.sqlite --web $(WEB_BUILD)/dist

# Some of the suites built for WebAssembly and run under node, then the page in headless
# Chromium, played by touch (web/browser_test.py), served with its board by the desktop
# build's sextet-server.
test-web: DEPS_FOR += web-test
test-web: WEB_TESTS = ON
test-web: web
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target web_tests
	@cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD) -j $(JOBS) --target sextet-server
	@/usr/bin/python3 web/browser_test.py --dist $(WEB_BUILD)/dist --server $(BUILD)/server/sextet-server \
	  --shots $(WEB_BUILD)/shots

# The page's figures beside a page that only clears a WebGL 2 canvas.
bench-web: DEPS_FOR += web-test
bench-web: web
	@/usr/bin/python3 web/browser_test.py --dist $(WEB_BUILD)/dist --bench

clean:
	rm -rf $(BUILD)
