# Wrapper for the usual jobs. `make run` builds the two programs and generates the help of the
# example units with the shipped settings and templates; `make test` builds everything and runs
# the test suite. Each job uses a preset of CMakePresets.json (dev: build/, asan: build-asan/),
# so a build made with `cmake --preset dev` and one made here are the same build.
BUILD := build
JOBS ?= $(shell nproc)
OUT ?= out
PROGRAMS := scrivet scrivet-gen
# CMake's own makefiles call make again for every target; their "Entering directory" lines
# say nothing here.
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-programs configure configure-programs build programs run test test-slow \
	asan bench format format-check lint clean

all: build

deps:
	@scripts/install-deps.sh

deps-programs:
	@scripts/install-deps.sh --programs

configure: deps
	@cmake --preset dev -DSCRIVET_BUILD_TESTS=ON -DSCRIVET_BUILD_BENCH=ON >/dev/null

# A new build folder gets the programs alone (no tests, no benchmarks, none of their
# packages); one configured already keeps what it has.
configure-programs: deps-programs
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake --preset dev -DSCRIVET_BUILD_TESTS=OFF -DSCRIVET_BUILD_BENCH=OFF >/dev/null

build: configure
	@cmake --build --preset dev -j$(JOBS)

programs: configure-programs
	@cmake --build --preset dev -j$(JOBS) --target $(PROGRAMS)

run: programs
	@$(BUILD)/bin/scrivet-gen -o $(OUT) examples
	@echo "Help documents written to $(abspath $(OUT))/:"
	@ls -1 $(OUT) | sed 's/^/  /'

# The fast tests; those labelled "slow" (the build system's own behaviour) run in test-slow.
test: build
	@ctest --preset dev -j$(JOBS) -LE slow

test-slow: build
	@ctest --preset dev -j$(JOBS) -L slow

# The core libraries and their tests under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer; any report fails the run.
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j$(JOBS)
	@ctest --preset asan -j$(JOBS) -LE slow

# Each fuzz target for five minutes (FUZZ_SECONDS to change) on its corpus plus fresh inputs.
.PHONY: fuzz
fuzz:
	@scripts/fuzz.sh $${FUZZ_SECONDS:-300}

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails when a C++ file does not follow .clang-format.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# Fails when a layer includes from a layer above it or Qt appears outside app/.
lint:
	@scripts/lint.sh

clean:
	@rm -rf $(BUILD) $(OUT)
