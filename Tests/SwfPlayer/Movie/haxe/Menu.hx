import boot.Natives;
import cvuic.extensions.Text;
import flash.display.MovieClip;
import flash.display.Sprite;
import flash.events.Event;
import flash.events.MouseEvent;

/** Three buttons in a column, 200 by 50 each and 60 apart, from (100, 100). **/
class Menu extends MovieClip {
	final column = new Sprite();
	var events = "";

	public function new() {
		super();
		column.x = column.y = 100;
		addChild(column);
		for (id in 0...3)
			column.addChild(new Button(id));
		addEventListener(MouseEvent.CLICK, (e:MouseEvent) -> events += "root:" + e.target.name + " ");
	}

	public function takeEvents():String {
		final taken = events;
		events = "";
		return taken;
	}

	public function greet(name:String):String return Text.getString("HELLO") + ", " + name;

	public function order():String return [for (i in 0...column.numChildren) column.getChildAt(i).name].join(" ");

	public function reorder():Void {
		column.addChildAt(column.getChildByName("b2"), 0);
		column.swapChildrenAt(1, 2);
	}

	public function bringToFront(times:Int):Void {
		for (_ in 0...times) {
			final bottom = column.getChildAt(0);
			column.removeChild(bottom);
			column.addChild(bottom);
		}
	}

	public function addAndRemove():Void {
		final outer = new Sprite(), inner = new Sprite();
		for (type in [Event.ADDED, Event.ADDED_TO_STAGE, Event.REMOVED, Event.REMOVED_FROM_STAGE])
			inner.addEventListener(type, (e:Event) -> events += e.type + " ");
		outer.addChild(inner);
		addChild(outer);
		removeChild(outer);
	}

	public function misbehave():Void {
		column.addChild(this);
		column.addChild(column);
		column.removeChildAt(99);
		final first = column.getChildAt(0);
		first.addEventListener(Event.REMOVED, _ -> column.removeChild(first));
		column.removeChildAt(0);
		column.mask = this;

		var top = new Sprite();
		for (_ in 0...1000) {
			final parent = new Sprite();
			parent.addChild(top);
			top = parent;
		}
	}

	public function makeGarbage():Void {
		for (id in 0...300)
			new Sprite().addChild(new Button(id));
	}
}

class Button extends Sprite {
	final id:Int;

	public function new(id:Int) {
		super();
		this.id = id;
		name = "b" + id;
		y = 60 * id;
		graphics.beginFill(0x3060C0);
		graphics.drawRect(0, 0, 200, 50);
		graphics.endFill();
		addEventListener(MouseEvent.CLICK, onClick);
	}

	function onClick(e:MouseEvent):Void Natives.call.CBClicked(id, e.localX, e.localY);
}
