import flash.display.Sprite;
import kit.Label;
import kit.Look;
import kit.Panel;
import kit.ProgressBar;

/** One screen of the garage: panels over the showroom, built afresh from the game's data each time it opens or
	something on it changes. **/
class Screen extends Sprite {
	static inline var BACKDROP_BANDS = 24;

	static inline var RATING_SCALE = 100;

	public function new(name:String) {
		super();
		this.name = name;
		visible = false;
	}

	/** Shows the screen with the game's data of now. **/
	public function open():Void {
		visible = true;
		refresh();
	}

	public function close():Void {
		visible = false;
		clear();
	}

	/** Builds the screen again, in place. **/
	public function refresh():Void {
		clear();
		build();
	}

	/** Called every frame while the screen shows; for clocks. **/
	public function tick():Void {}

	function build():Void {}

	function clear():Void {
		while (numChildren > 0)
			removeChildAt(0);
	}

	/** The plate behind a screen that the game shows without the showroom: it reaches past the stage's sides, so
		that a wider screen shows no black bars either. **/
	function backdrop():Void {
		final plate = new Sprite();
		plate.name = "backdrop";
		plate.graphics.beginFill(Look.INK_DARK, 1.0);
		plate.graphics.drawRect(-Look.STAGE_WIDTH, 0, 3 * Look.STAGE_WIDTH, Look.STAGE_HEIGHT);
		plate.graphics.endFill();
		// The workshop's light falls from above: bands that grow darker towards the floor, so that no edge runs
		// through the panels that stand on it.
		for (band in 0...BACKDROP_BANDS) {
			plate.graphics.beginFill(Look.PANEL_RAISED, 0.5 * (1 - band / BACKDROP_BANDS));
			plate.graphics.drawRect(-Look.STAGE_WIDTH, band * Look.STAGE_HEIGHT / BACKDROP_BANDS, 3 * Look.STAGE_WIDTH,
				Look.STAGE_HEIGHT / BACKDROP_BANDS + 1);
			plate.graphics.endFill();
		}
		plate.mouseEnabled = false;
		addChildAt(plate, 0);
	}

	function panel(x:Float, y:Float, width:Float, height:Float, ?name:String):Sprite {
		final holder = new Sprite();
		holder.addChild(new Panel(width, height));
		return Ui.put(this, holder, x, y, name);
	}

	/** The car's four ratings out of 100, and what the upgrades can bring them to. Returns the height taken. `fitted`
		shows the ratings with the stages that the car has fitted, which a car of the garage's data has. **/
	function ratings(parent:Sprite, data:Dynamic, x:Float, y:Float, width:Float, fitted = false):Float {
		final rows = [
			["ACCELERATION", "acceleration", "accelerationMax"],
			["TOP SPEED", "topSpeed", "topSpeedMax"],
			["HANDLING", "handling", "handlingMax"],
			["BRAKES", "brakes", "brakesMax"],
		];
		var top = y;
		final names = [];
		for (row in rows) {
			final value:Float = Reflect.field(data, fitted ? row[1] + "Fitted" : row[1]);
			final most:Float = Reflect.field(data, row[2]);
			names.push(Ui.line(parent, row[0], x, top, width * 0.6, Look.TEXT_SMALL, Look.INK_MUTED));
			Ui.line(parent, Std.int(value) + " / " + Std.int(most), x + width * 0.6, top, width * 0.4, Look.TEXT_SMALL, Look.INK,
				true, "rating_" + row[1], "right");
			final bar = new ProgressBar(width, 10, Look.ACCENT);
			bar.value = value / RATING_SCALE;
			Ui.put(parent, bar, x, top + 28);
			top += 50;
		}
		Label.shareSize(names);
		return top - y;
	}
}
