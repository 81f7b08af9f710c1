import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** The mechanics: who can be hired and for what, who is hired, and the car and the time left of each one at work. **/
class MechanicsScreen extends Screen {
	static inline var ROW = 112;
	static inline var WIDTH = 560;

	final clocks:Array<Label> = [];
	final workers:Array<Int> = [];
	var chosen = -1;
	var frames = 0;

	public function new() super("menu_maintenance");

	/** The bar's request: the mechanic is to take the next upgrade job. Answers 1 when that mechanic is hired and
		free. **/
	@:keep public function assignMechanicsToUpgrade(mechanic:Int, assign:Bool):Int {
		final data:Dynamic = Natives.call.CBGetMechanicsData();
		if (data == null)
			return 0;
		final mechanics:Array<Dynamic> = data.mechanics;
		for (m in mechanics) {
			if (Std.int(m.nID) == mechanic && m.isBought == true && m.isIdle == true) {
				chosen = assign ? mechanic : -1;
				return 1;
			}
		}
		return 0;
	}

	override function build():Void {
		// The game draws no showroom under this screen.
		backdrop();
		clocks.resize(0);
		workers.resize(0);
		final data:Dynamic = Natives.call.CBGetMechanicsData();
		final mechanics:Array<Dynamic> = data == null ? [] : data.mechanics;
		final count:Dynamic = Natives.call.CBGetMechanicsCount();
		final height = 96 + mechanics.length * ROW;
		// With no showroom behind it, the panel stands in the middle.
		final plate = panel((Look.STAGE_WIDTH - WIDTH) / 2, Ui.TOP, WIDTH, height, "mechanics");
		final inner = WIDTH - 2 * Ui.PAD;
		Ui.line(plate, "MECHANICS", Ui.PAD, 16, inner * 0.5, Look.TEXT_LARGE, Look.ACCENT, true, "title");
		Ui.line(plate, "HIRED " + count.mechanicsCount + "   FREE " + count.idleMechanicsCount, Ui.PAD + inner * 0.5, 28,
			inner * 0.5, Look.TEXT_SMALL, Look.INK_MUTED, true, "count", "right");
		for (i in 0...mechanics.length)
			entry(plate, mechanics[i], 76 + i * ROW, inner);
	}

	function entry(plate:Sprite, m:Dynamic, y:Float, width:Float):Void {
		final id = Std.int(m.nID);
		final line = new Sprite();
		line.addChild(new Panel(width, ROW - 12, m.isBought == true ? Look.PANEL_RAISED : Look.PANEL, 1.0));
		Ui.put(plate, line, Ui.PAD, y, "mechanic" + id);
		final textWidth = width - 220;
		final name:String = m.sName == null || m.sName == "" ? "MECHANIC " + (Std.int(m.nIndex) + 1) : m.sName;
		Ui.line(line, name, 14, 8, textWidth, Look.TEXT, Look.INK, true, "name");
		Ui.line(line, "SKILL " + m.nSkill + "   JOBS GO FASTER", 14, 40, textWidth, Look.TEXT_SMALL, Look.INK_MUTED, false, "skill");
		if (m.isBought != true) {
			final priceType = Std.int(m.nPriceType);
			Ui.line(line, Ui.price(Std.int(m.nPrice), priceType), 14, 66, textWidth, Look.TEXT_SMALL, Ui.priceColour(priceType), true,
				"price");
			Ui.put(line, new Button("btnHire", "HIRE", () -> hire(id), 190, 56), width - 204, (ROW - 12 - 56) / 2);
			return;
		}
		if (m.isIdle == true) {
			Ui.line(line, "FREE FOR A JOB", width - 204, 34, 190, Look.TEXT_SMALL, Look.GOOD, true, "status", "center");
			return;
		}
		Ui.line(line, "ON " + Ui.carName(m.sCarBrand, m.sCarModel), 14, 66, textWidth, Look.TEXT_SMALL, Look.ACCENT, true, "car");
		final clock = Ui.line(line, "", width - 204, 34, 190, Look.TEXT, Look.GOOD, true, "jobTime", "center");
		clocks.push(clock);
		workers.push(id);
		showClock(clock, id);
	}

	override public function tick():Void {
		var done = false;
		for (i in 0...clocks.length) {
			final seconds:Int = Natives.call.CBGetAssignementTimeLeftById(workers[i]);
			done = done || seconds <= 0;
			showClock(clocks[i], workers[i]);
		}
		// A job that has run its time is finished by the game within a frame; the list then shows the mechanic free.
		if (done && ++frames % Garage.FRAMES_PER_SECOND == 0)
			refresh();
	}

	function showClock(clock:Label, id:Int):Void {
		clock.text = Ui.duration(Natives.call.CBGetAssignementTimeLeftById(id));
	}

	function hire(id:Int):Void {
		if (Natives.call.CBBuyNewMechanic(id) == true)
			refresh();
	}
}
