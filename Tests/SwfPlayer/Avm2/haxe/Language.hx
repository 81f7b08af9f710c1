interface Vehicle {
	function describe():String;
}

class Car implements Vehicle {
	public static var built = 0;
	static final MAKES = ["Aster", "Borea"];
	static final FLAGSHIP = MAKES[1] + Garage.SUFFIX;

	public var speed(default, set):Int = 10;
	public var make:String;

	public function new(?make:String) {
		this.make = make == null ? FLAGSHIP : make;
		built++;
	}

	function set_speed(value:Int):Int return speed = value > 300 ? 300 : value;

	public function describe():String return make + "@" + speed;

	public function boost(by = 5):Void speed += by;
}

class Racer extends Car {
	public function new() {
		super("Racer");
		speed = 200;
	}

	override function describe():String return "fast " + super.describe();
}

class Prototype extends Racer {
	override function boost(by = 5):Void super.boost(by * 30);
}

class Garage {
	public static final SUFFIX = [for (i in 0...3) "I"].join("");
	public static final scale = {
		var factor = 2;
		(x:Int) -> x * factor++;
	};

	/** Differs from a class only in letter case. **/
	var car = 7;

	public function new() {}

	public function park():String return new Car().describe() + car;

	public function counter(step:Int):() -> (() -> Int) {
		var total = 0;
		return () -> {
			final start = total;
			total += total > 5 ? step * 2 : step;
			return () -> start * 1000 + total++ * 10 + car;
		};
	}
}

enum Flag {
	Green;
	Yellow(sector:Int, reason:String);
}

enum abstract Gear(Int) {
	final Low;
	final High;
}

/** Prints the same on the player and in the compiler's own interpreter. **/
class Language {
	static function classes() {
		final cars:Array<Car> = [new Car(), new Car("Aster"), new Racer(), new Prototype()];
		for (car in cars) {
			car.boost();
			final vehicle:Vehicle = car;
			trace(vehicle.describe() + " " + Std.isOfType(car, Racer) + " " + (car is Vehicle));
		}
		trace(Car.built + " " + (Std.downcast(cars[0], Racer) == null) + " " + new Garage().park());
		final bound = cars[2].describe;
		trace(bound());
	}

	static function loops() {
		var n = 20, sum = 0;
		while (n-- > 0) {
			if (n % 3 == 0)
				continue;
			if (n < 4)
				break;
			sum -= -n * n;
		}
		do n -= 1 while (n > -300);
		trace(sum + " " + n);
	}

	static function name(flag:Flag):String {
		return switch flag {
			case Green: "go";
			case Yellow(1, _): "first";
			case Yellow(sector, reason): reason + sector;
		}
	}

	static function switches() {
		for (i in -1...5)
			trace(switch i {
				case 0: "zero";
				case 1 | 3: "odd";
				case 2: "two";
				default: "other";
			});
		trace([Green, Yellow(1, "a"), Yellow(2, "oil")].map(name));
		trace(Yellow(2, "oil"));
		for (word in ["low", "LOW"])
			trace(switch word {
				case "low": Low;
				default: High;
			});
	}

	static function arithmetic() {
		for (a in [0x12345678, -7, -40000, 0x80000000])
			for (b in [0, 3, 31])
				trace([a ^ b, a >>> b, a >> b, a << b, a & ~b, a | b, Std.int(a / 5), a % 1000]);
		trace([7.5 % 2, -7.0 % 3, 2.0e20 % 7, 9.0 % -4, 3 % 0.75]);
		trace([Math.round(2.5), Math.floor(-0.5), Math.ceil(1.2), Math.max(1, 2.5), Math.ffloor(7.9), Math.pow(2, 10)]);
		trace([Math.isNaN(Math.NaN), Math.isFinite(Math.POSITIVE_INFINITY), Math.PI > 3.14, Math.isNaN(1)]);
		trace([Std.parseInt("-42"), Std.parseInt("0x1F"), Std.parseInt("x"), Std.parseFloat("1.5")]);
	}

	static function arrays() {
		final a = [5, 30, 1, 200];
		a.sort((x, y) -> x - y);
		a.insert(4, 9);
		a.insert(0, 8);
		a.unshift(3);
		trace(a + " " + a.remove(30) + a.remove(31) + a.indexOf(200) + a.contains(9) + a.pop() + a.shift());
		trace(a.splice(1, 2) + " " + a.concat([1, 2]).slice(-3) + a.filter(x -> x > 8));
		final b = a.copy();
		b.reverse();
		b.resize(1);
		trace([a, b, [for (i => x in a) i * x]]);
	}

	static function strings() {
		final s = "Grand Prix";
		trace([s.length, s.indexOf("r"), s.lastIndexOf("r"), s.charCodeAt(1), s.charCodeAt(50)]);
		trace([s.charAt(0), s.charAt(99), s.substr(-4), s.substr(2, 0), s.substring(6, 2), s.toUpperCase()]);
		trace("a,,b,".split(",").length + " " + "".split(",").length + " " + "abc".split("") + String.fromCharCode(233));
		trace(StringTools.replace(StringTools.lpad("7", "0", 3), "0", "o") + StringTools.hex(255, 4) + StringTools.trim(" x "));
		final words = ["pit", "Pole", "apex"];
		words.sort(Reflect.compare);
		final buffer = new StringBuf();
		buffer.add(words);
		final nothing:String = null;
		trace(buffer.toString() + (nothing == null) + StringTools.startsWith(s, "Grand"));
	}

	static function closures() {
		final next = new Garage().counter(4);
		final first = next();
		trace([first(), next()(), next()(), first()]);
		trace([for (f in [for (i in 0...Car.built) () -> i * i]) f()]);
		function factorial(n:Int):Int return n < 2 ? 1 : n * factorial(n - 1);
		trace([factorial(10), Garage.scale(3), Garage.scale(3)].join("/") + name.bind(Green)());
	}

	static function records() {
		final laps = ["a" => 1, "A" => 2, "hasOwnProperty" => 3];
		laps["a"] += 10;
		laps.remove("hasOwnProperty");
		var total = 0;
		for (key => value in laps)
			total += key.length * value;
		trace([laps["a"], laps["A"], laps["b"], total, [4 => 16][4]]);
		final record:Dynamic = {name: "lap", times: [1.5]};
		record.best = record.times[0];
		trace(Reflect.field(record, "best") + " " + Reflect.hasField(record, "name") + Reflect.hasField(record, "worst"));
	}

	static function main() {
		#if interp
		haxe.Log.trace = (value, ?_) -> Sys.println(value);
		#end
		for (section in [classes, loops, switches, arithmetic, arrays, strings, closures, records])
			section();
	}
}
