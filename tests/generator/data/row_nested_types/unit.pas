unit Rows;
interface
type
  TOuter = class
  public type
    TKind = (kOne, kTwo);
    TInner = class
      procedure Work;
    end;
  private type
    THidden = class
    public
      procedure Secret;
    end;
  public
    procedure AfterNested;
  end;
procedure AfterOuter;
implementation
end.
