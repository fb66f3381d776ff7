# Front door: `make play` sets everything up and plays; `make test` sets everything up and runs the tests.
JOBS ?= $(shell nproc)

.PHONY: deps build play test test-asan bench fuzz balance debug clean install web serve test-web
PREFIX ?= /usr/local
# make serve: localhost only; HOST=0.0.0.0 lets a phone on the same network open it.
HOST ?= 127.0.0.1
PORT ?= 8000

deps:
	@./scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	./build/siegeline $(ARGS)

# The fuzz targets run a few seconds each in `make test` (when clang is there), long in `make fuzz`.
FUZZ_SECONDS ?= 600
FUZZ_BRIEF_SECONDS ?= 5

test: build
	ctest --preset release
	JOBS=$(JOBS) ./scripts/test-web
	JOBS=$(JOBS) ./scripts/fuzz $(FUZZ_BRIEF_SECONDS)

# Only the browser tests (builds build-web/ first).
test-web: deps
	JOBS=$(JOBS) ./scripts/test-web

fuzz: deps
	JOBS=$(JOBS) ./scripts/fuzz $(FUZZ_SECONDS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: build
	./build/bench/siegeline_bench $(ARGS)

# The game, its assets, a desktop entry and an icon under PREFIX (DESTDIR is honoured too).
install: build
	cmake --install build --prefix "$(PREFIX)"

# Every level of every world on every difficulty, seeds 1-5, by the built-in player; writes docs/balance.md.
balance: build
	python3 tools/balance/balance.py --write docs/balance.md $(ARGS)

# The browser build in build-web/ (not part of `build`): Debian's emscripten, pugixml from source.
web: deps
	JOBS=$(JOBS) ./scripts/build-web

serve: web
	@echo "Siegeline on http://$(HOST):$(PORT)/ (Ctrl+C stops)"
	python3 -m http.server --bind $(HOST) --directory build-web $(PORT)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

clean:
	rm -rf build build-debug build-asan build-web build-fuzz
