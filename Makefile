# Set-up, build, run and test in one step each; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SANITIZE ?= OFF

.PHONY: deps configure build run test bench package clean

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DSEXTET_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/sextet $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $$(find $(BUILD)/bench -name "bench_*" -type f -executable | sort); do echo "== $$b"; "$$b" || exit 1; done

package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
